// tessak_pack CONTENT_DIR OUTPUT [SPAN_DIR]: builds the archive from the content folder, with the
// span programs the build assembled into SPAN_DIR. The output is
// written beside its final name and renamed into place, so a failed pack leaves no half archive.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "pack/content_packer.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: tessak_pack CONTENT_DIR OUTPUT [SPAN_DIR]\n");
        return 2;
    }
    pack::Bytes archive;
    std::string error;
    if (!pack::packContent(argv[1], archive, error, argc == 4 ? argv[3] : std::filesystem::path{})) {
        std::fprintf(stderr, "tessak_pack: %s\n", error.c_str());
        return 1;
    }
    const std::filesystem::path output = argv[2];
    const std::filesystem::path staging = output.string() + ".part";
    {
        std::ofstream out(staging, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(archive.data()),
                  static_cast<std::streamsize>(archive.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "tessak_pack: cannot write %s\n", staging.string().c_str());
            return 1;
        }
    }
    std::error_code failure;
    std::filesystem::rename(staging, output, failure);
    if (failure) {
        std::fprintf(stderr, "tessak_pack: cannot write %s\n", output.string().c_str());
        std::filesystem::remove(staging, failure);
        return 1;
    }
    return 0;
}
