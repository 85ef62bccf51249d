// The readers' way in: the files from the document folder into the options.
#include "core/config/device_config.h"
#include "core/io/file_system.h"

std::optional<std::vector<std::uint8_t>> readDocumentText(const char16_t* name) {
    FileSystem* files = getFileSystem();
    if (files == nullptr) return std::nullopt;
    String path;
    documentPath(path, name);
    if (!files->exists(path.chars())) return std::nullopt;
    std::unique_ptr<File> file = files->open(path.chars(), FILE_OPEN_READ);
    if (file == nullptr) return std::nullopt;

    constexpr std::uint32_t kChunkBytes = 512;
    std::vector<std::uint8_t> text;
    std::uint8_t chunk[kChunkBytes];
    // A read of 0 bytes ends the loop, and only the bytes got are appended: with full reads, 1200
    // bytes arrive as 512, 512 and 176.
    for (std::uint32_t got = file->read(chunk, kChunkBytes); got > 0; got = file->read(chunk, kChunkBytes)) {
        text.insert(text.end(), chunk, chunk + got);
    }
    // The pointer is handed over here, so file must not be used afterwards.
    files->close(std::move(file));
    return text;
}

void readDeviceConfigFile(DeviceOptions& options) {
    // An existing but empty file still reaches the parser, which finds no lines and leaves the
    // options as they were.
    if (const auto text = readDocumentText(DEVICE_CONFIG_FILE_NAME)) parseDeviceConfig(*text, options);
}

void readSoftkeyConfigFile(DeviceOptions& options) {
    if (const auto text = readDocumentText(SOFTKEY_CONFIG_FILE_NAME)) parseSoftkeyConfig(*text, options);
}
