/*
 * Checks sprite banks and groups and writes them as flat bytes, with counts ahead of their lists
 * and no offsets. Checking comes first and writing second, so the narrowing casts in the writers
 * lean on limits the checks have already tested. A group is checked against its bank, because
 * parts name the bank's modules and variants name its image modules and substitution tables. The
 * group writer does not check the bank itself; it needs the same bank that the bank writer
 * accepted.
 */
#include "pack/writers/sprite_writer.h"

#include <limits>

namespace pack {

namespace {

// These are the largest values of the count fields, not the number of values: a list may hold 255
// or 65535 entries.
constexpr std::size_t kU8Count = std::numeric_limits<std::uint8_t>::max();
constexpr std::size_t kU16Count = std::numeric_limits<std::uint16_t>::max();
// Taken from KeyAbove as the highest mode; a mode added after it must move this limit and the
// refusal text that says 2.
constexpr std::uint8_t kLastMode = static_cast<std::uint8_t>(SubstitutionMode::KeyAbove);
// The index's entries: bank data, first group, (unused), image base on software surfaces, on others.
constexpr std::size_t kIndexEntries = 5;

// Fits functions that return an optional directly. The bool checks ignore the result and return
// false themselves.
std::nullopt_t refuse(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return std::nullopt;
}

std::string numbered(const char* what, std::size_t number) {
    return std::string(what) + " " + std::to_string(number);
}

bool checkImageModules(const SpriteBankData& bank, std::string* error) {
    for (std::size_t m = 0; m < bank.imageModules.size(); ++m) {
        const SpriteImageModule& module = bank.imageModules[m];
        if (module.image >= bank.images.size()) {
            refuse(error, numbered("image module", m) + " names image " + std::to_string(module.image) +
                              " of " + std::to_string(bank.images.size()));
            return false;
        }
        if (module.orientation >= SPRITE_ORIENTATION_COUNT) {
            refuse(error, numbered("image module", m) + " has orientation " +
                              std::to_string(module.orientation) + ", past 7");
            return false;
        }
    }
    return true;
}

// The entry and its replacement are both held below modules, which the caller passes as the bank's
// moduleCount().
bool checkSubstitutionTable(const SubstitutionTable& table, std::size_t number, std::size_t modules,
                            std::string* error) {
    const std::string label = numbered("substitution table", number);
    if (table.entries.size() > kU16Count) {
        refuse(error, label + " has more than 65535 entries");
        return false;
    }
    for (std::size_t e = 0; e < table.entries.size(); ++e) {
        const SubstitutionEntry& entry = table.entries[e];
        // One comparison with the previous entry enforces both order and uniqueness: modules 3, 5,
        // 5 are refused at the third entry, and 5, 3 at the second.
        if (e > 0 && table.entries[e - 1].module >= entry.module) {
            refuse(error, label + " is not sorted by module, each module once");
            return false;
        }
        if (entry.module >= modules || entry.replacement >= modules) {
            refuse(error, label + " names a module past the " + std::to_string(modules) + " modules");
            return false;
        }
        // An enum can hold a value without a named constant, so the raw byte is tested before it
        // is written.
        if (static_cast<std::uint8_t>(entry.mode) > kLastMode) {
            refuse(error, label + " has a mode past 2");
            return false;
        }
    }
    return true;
}

// Counts are tested ahead of the contents, so a list too long for its field is refused before its
// entries are walked. The combined moduleCount() has a limit of its own because parts and
// substitution entries store module numbers in 16 bits.
bool checkBankData(const SpriteBankData& bank, std::string* error) {
    if (bank.images.size() > kU16Count || bank.imageModules.size() > kU16Count ||
        bank.rectModules.size() > kU16Count || bank.moduleCount() > kU16Count ||
        bank.substitutionTables.size() > kU8Count) {
        refuse(error, "the bank has more images, modules or substitution tables than its counts hold");
        return false;
    }
    if (!checkImageModules(bank, error)) return false;
    for (std::size_t t = 0; t < bank.substitutionTables.size(); ++t) {
        if (!checkSubstitutionTable(bank.substitutionTables[t], t, bank.moduleCount(), error)) return false;
    }
    return true;
}

// Parts and frames: each placement's number must lie below limit.
bool checkComposites(const std::vector<SpriteComposite>& list, const char* what, std::size_t limit,
                     const char* placed, std::string* error) {
    if (list.size() > kU16Count) {
        refuse(error, std::string("more than 65535 ") + what + "s");
        return false;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].placements.size() > kU8Count) {
            refuse(error, numbered(what, i) + " places more than 255 " + placed + "s");
            return false;
        }
        for (const SpritePlacement& placement : list[i].placements) {
            // Numbers start at 0, so with a limit of 4 the last accepted one is 3, and a limit of
            // 0 refuses any placement.
            if (placement.number >= limit) {
                refuse(error, numbered(what, i) + " places " + numbered(placed, placement.number) + " of " +
                                  std::to_string(limit));
                return false;
            }
        }
    }
    return true;
}

bool checkAnimations(const SpriteGroup& group, std::string* error) {
    if (group.animations.size() > kU16Count) {
        refuse(error, "more than 65535 animations");
        return false;
    }
    for (std::size_t a = 0; a < group.animations.size(); ++a) {
        const SpriteAnimation& animation = group.animations[a];
        if (animation.steps.size() > kU8Count) {
            refuse(error, numbered("animation", a) + " has more than 255 steps");
            return false;
        }
        for (const SpriteStep& step : animation.steps) {
            // A group without frames can still hold animations, as long as they have no steps.
            // Step durations are written as given.
            if (step.frame >= group.frames.size()) {
                refuse(error, numbered("animation", a) + " shows " + numbered("frame", step.frame) + " of " +
                                  std::to_string(group.frames.size()));
                return false;
            }
        }
    }
    return true;
}

bool checkVariants(const SpriteGroup& group, const SpriteBankData& bank, std::string* error) {
    if (group.variants.size() > kU8Count) {
        refuse(error, "more than 255 variants");
        return false;
    }
    for (std::size_t v = 0; v < group.variants.size(); ++v) {
        const SpriteVariant& variant = group.variants[v];
        for (std::uint16_t module : variant.imageModules) {
            if (module >= bank.imageModules.size()) {
                refuse(error, numbered("variant", v) + " loads " + numbered("image module", module) + " of " +
                                  std::to_string(bank.imageModules.size()));
                return false;
            }
        }
        // -1 is accepted without a table behind it. The sign is tested before the cast, which
        // would turn a negative number into a huge index.
        if (variant.substitutionTable < -1 ||
            (variant.substitutionTable >= 0 &&
             static_cast<std::size_t>(variant.substitutionTable) >= bank.substitutionTables.size())) {
            refuse(error, numbered("variant", v) + " names substitution table " +
                              std::to_string(variant.substitutionTable) + " of " +
                              std::to_string(bank.substitutionTables.size()));
            return false;
        }
    }
    return true;
}

void putS16(Bytes& out, std::int16_t value) {
    putU16(out, static_cast<std::uint16_t>(value));
}

// A composite takes one count byte and six bytes per placement, so one with two placements takes
// 13 bytes.
void putComposites(Bytes& out, const std::vector<SpriteComposite>& list) {
    putU16(out, static_cast<std::uint16_t>(list.size()));
    for (const SpriteComposite& composite : list) {
        putU8(out, static_cast<std::uint8_t>(composite.placements.size()));
        for (const SpritePlacement& placement : composite.placements) {
            putU16(out, placement.number);
            putS16(out, placement.x);
            putS16(out, placement.y);
        }
    }
}

// Bit i of the set is bit (i mod 8) of byte i / 8.
void putModuleBits(Bytes& out, const std::vector<std::uint16_t>& modules, std::size_t moduleCount) {
    // Rounds up to whole bytes: 10 modules need 2 bytes, and module 9 sets bit 1 of the second. No
    // length is stored, so a reader has to know the bank's image module count to find what
    // follows.
    Bytes bits((moduleCount + 7) / 8, 0);
    // Modules must lie below moduleCount, which checkVariants makes sure of, or this would write
    // past the buffer. Naming a module twice sets the same bit again, and the order of the list is
    // not kept.
    for (std::uint16_t module : modules) bits[module / 8] |= static_cast<std::uint8_t>(1u << (module % 8));
    putBytes(out, bits);
}

}  // namespace

std::optional<Bytes> u32Table(std::span<const std::uint32_t> values, std::string* error) {
    if (values.size() > kU16Count) return refuse(error, "a U32 table holds at most 65535 values");
    Bytes out;
    putU16(out, static_cast<std::uint16_t>(values.size()));
    for (std::uint32_t value : values) putU32(out, value);
    return out;
}

// Both image base entries get the same value, so the two kinds of surface load the same images.
// The result takes 2 + 5 * 4 = 22 bytes.
Bytes spriteBankIndex(const SpriteBankIndex& index) {
    const std::uint32_t values[kIndexEntries] = {index.bankDataId, index.firstGroupId, 0, index.imageIdBase,
                                                 index.imageIdBase};
    // Dereferenced without a test because five values are far below the table's limit.
    return *u32Table(values);
}

// The order of the sections is the format: a reader finds one by reading through those before it.
// A bank with empty lists still takes 11 bytes, namely the leading byte, the bank value, the
// counts and the closing group count.
std::optional<Bytes> spriteBankData(const SpriteBankData& bank, std::string* error) {
    if (!checkBankData(bank, error)) return std::nullopt;
    Bytes out;
    putU8(out, 0);  // read and ignored
    putU16(out, bank.bankValue);
    putU16(out, static_cast<std::uint16_t>(bank.images.size()));
    for (const SpriteImageRecord& image : bank.images) {
        putU16(out, image.tag);
        putU8(out, static_cast<std::uint8_t>(image.reserved));
    }
    putU16(out, static_cast<std::uint16_t>(bank.imageModules.size()));
    for (const SpriteImageModule& module : bank.imageModules) {
        putU16(out, module.image);
        putU8(out, module.orientation);
        putU8(out, module.kind);
    }
    putU16(out, static_cast<std::uint16_t>(bank.rectModules.size()));
    for (const SpriteRectModule& module : bank.rectModules) {
        // A rect module takes 9 bytes: four for the color, two each for width and height, and one
        // for the kind.
        putU32(out, static_cast<std::uint32_t>(module.color));
        putU16(out, module.width);
        putU16(out, module.height);
        putU8(out, static_cast<std::uint8_t>(module.kind));
    }
    putU8(out, static_cast<std::uint8_t>(bank.substitutionTables.size()));
    for (const SubstitutionTable& table : bank.substitutionTables) {
        putU16(out, static_cast<std::uint16_t>(table.entries.size()));
        // Entries are written as they come, so the ascending module order tested earlier is also
        // the stored order.
        for (const SubstitutionEntry& entry : table.entries) {
            putU16(out, entry.module);
            putU16(out, entry.replacement);
            putU8(out, static_cast<std::uint8_t>(entry.mode));
            putS16(out, entry.dx);
            putS16(out, entry.dy);
        }
    }
    // This count is copied from the bank; nothing here compares it with the groups that are
    // written separately.
    putU8(out, bank.groupCount);
    return out;
}

std::optional<Bytes> spriteGroup(const SpriteGroup& group, const SpriteBankData& bank, std::string* error) {
    // The checks run from the bottom up, parts before the frames that place them and frames before
    // the animations that show them. The first failure ends the chain, so error keeps the reason
    // for that one.
    if (!checkComposites(group.parts, "part", bank.moduleCount(), "module", error) ||
        !checkComposites(group.frames, "frame", group.parts.size(), "part", error) ||
        !checkAnimations(group, error) || !checkVariants(group, bank, error)) {
        return std::nullopt;
    }
    Bytes out;
    putComposites(out, group.parts);
    putComposites(out, group.frames);
    putU16(out, static_cast<std::uint16_t>(group.animations.size()));
    for (const SpriteAnimation& animation : group.animations) {
        putU8(out, animation.reserved);
        putU8(out, static_cast<std::uint8_t>(animation.steps.size()));
        for (const SpriteStep& step : animation.steps) {
            putU16(out, step.frame);
            putU16(out, step.duration);
        }
    }
    putU8(out, static_cast<std::uint8_t>(group.variants.size()));
    for (const SpriteVariant& variant : group.variants) {
        // The bit set is sized by the bank's image modules, not by the variant's own list, so
        // variants of one bank have sets of equal length.
        putModuleBits(out, variant.imageModules, bank.imageModules.size());
        // -1 becomes 255. That cannot clash with a real table, since an accepted bank has at most
        // 255 tables and the last is number 254.
        putU8(out, static_cast<std::uint8_t>(variant.substitutionTable));
    }
    return out;
}

}  // namespace pack
