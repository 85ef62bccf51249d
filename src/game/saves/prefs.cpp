/*
 * Holds the player's settings in memory and turns them into a small file of fixed size and back.
 * Loading accepts a file only after its size and CRC fit, then passes the numeric values through
 * the same range checks as the setters; otherwise it sets defaults from the device and the system
 * language and writes them out. Changing a setting does not write the file, so a caller has to
 * save afterwards. Language indexes depend on the resource manager's list, which should be filled
 * before the settings are loaded.
 */
#include "game/saves/prefs.h"

#include <algorithm>

#include "core/base/string.h"
#include "core/io/file_system.h"
#include "core/io/memory_input_stream.h"
#include "core/io/output_stream.h"
#include "core/resources/resource_manager.h"
#include "core/runtime/device.h"
#include "core/runtime/engine.h"
#include "game/saves/state_file.h"

namespace {

// "prefs.dat", little-endian: the CRC-32 of the rest, u32 reserved, u8 sound on, u8 vibration on,
// u8 volume, u8 orientation, i32 language index, four zero bytes.
constexpr std::uint32_t kTrailingZeros = 4;

const ResourceManager* resourceManager() {
    Engine* engine = Engine::current();
    return engine != nullptr ? engine->m_resourceManager.get() : nullptr;
}

// Gives 0 while there is no engine or no resource manager, and setLanguageIndex then turns
// whatever index it gets into 0.
std::uint32_t languageCount() {
    const ResourceManager* manager = resourceManager();
    return manager != nullptr ? manager->m_languageCount : 0;
}

// The first of the archive's languages whose code equals the system's language name over the
// code's length (a code padded with zeros matches the name alone), else 0.
std::int32_t systemLanguageIndex() {
    Device* device = getDevice();
    const ResourceManager* manager = resourceManager();
    if (device == nullptr || manager == nullptr || !device->hasSystemLanguage()) return 0;
    NarrowString name;
    if (!device->getSystemLanguage(name)) return 0;
    const std::uint32_t length = manager->m_codeLength;
    const char* text = name.chars();
    const auto nameLength = static_cast<std::uint32_t>(name.length());
    for (std::uint32_t i = 0; i < manager->m_languageCount; ++i) {
        // The codes lie end to end without separators: with a code length of 2, language 3 starts
        // at byte 6.
        const std::uint8_t* code = manager->m_languageCodes.data() + std::size_t{i} * length;
        bool equal = true;
        for (std::uint32_t k = 0; k < length && equal; ++k) {
            // Past the name's end the unit counts as 0. With length 2, the code "en" matches the
            // name "en-US"; with length 3, "en" and a 0 matches "en" but not "en-US", whose third
            // unit is '-'.
            const auto unit = k < nameLength ? static_cast<std::uint8_t>(text[k]) : std::uint8_t{0};
            equal = code[k] == unit;
            // The name has ended and the code has or has not ended with it, so equal is already
            // settled.
            if (unit == 0) break;
        }
        if (equal) return static_cast<std::int32_t>(i);
    }
    return 0;
}

}  // namespace

Prefs::Prefs() : Service(SERVICE_PREFS) {}

bool Prefs::load() {
    m_damaged = false;
    FileImage bytes{};
    bool good = false;
    if (readDocument(PREFS_FILE_NAME, bytes.data(), PREFS_FILE_SIZE)) {
        good = read(bytes);
        // Reached only when the document was read in full, so a missing file does not count as
        // damaged.
        m_damaged = !good;
    }
    if (!good) {
        setDefaults();
        save();
    }
    // The start-up question switches the sound on each run.
    m_soundOn = false;
    return good;
}

// The values go into locals first and reach the members after the last error check, so a refused
// file leaves the settings as they were.
bool Prefs::read(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < PREFS_FILE_SIZE) return false;
    bytes = bytes.first(PREFS_FILE_SIZE);
    if (!stateFileCrcMatches(bytes)) return false;
    MemoryInputStream in;
    if (!in.attach(bytes.data(), PREFS_FILE_SIZE)) return false;
    in.skip(STATE_FILE_CRC_BYTES);
    const std::uint32_t reserved = in.readU32();
    const bool soundOn = in.readU8() != 0;
    const bool vibrationOn = in.readU8() != 0;
    const std::uint8_t volume = in.readU8();
    const std::uint8_t orientation = in.readU8();
    const std::int32_t language = in.readS32();
    if (in.hasError()) return false;
    m_reserved = reserved;
    m_soundOn = soundOn;
    m_vibrationOn = vibrationOn;
    // The setters bring stored values into range: a volume byte of 200 becomes 10, and a language
    // index beyond the current list becomes 0.
    setVolume(volume);
    setOrientation(orientation);
    setLanguageIndex(language);
    return true;
}

// Changes memory only; load does the saving. Without a device, vibration is on and the volume is
// at its maximum. The reserved value is not touched.
void Prefs::setDefaults() {
    m_soundOn = false;
    const Device* device = getDevice();
    m_vibrationOn = device != nullptr ? device->m_defaultVibrationEnabled : true;
    setVolume(device != nullptr ? device->m_defaultVolume : PREFS_MAX_VOLUME);
    m_orientation = ORIENTATION_DEFAULT;
    m_languageIndex = systemLanguageIndex();
}

void Prefs::setVolume(std::int32_t volume) {
    m_volume = std::clamp(volume, 0, PREFS_MAX_VOLUME);
}

void Prefs::setOrientation(std::int32_t orientation) {
    // Relies on ORIENTATION_DEFAULT being the upper end of the orientation values; one added above
    // it would be refused here.
    const bool known = orientation >= ORIENTATION_NORMAL && orientation <= ORIENTATION_DEFAULT;
    m_orientation = known ? orientation : ORIENTATION_DEFAULT;
}

void Prefs::setLanguageIndex(std::int32_t index) {
    const bool listed = index >= 0 && static_cast<std::uint32_t>(index) < languageCount();
    m_languageIndex = listed ? index : 0;
}

// The fields add up to 4 + 4 + 4 * 1 + 4 + 4 = 20 bytes, in the order read takes them; read does
// not look at the four trailing zeros.
Prefs::FileImage Prefs::image() const {
    FileImage bytes{};
    MemoryOutputStream out;
    out.attach(bytes.data(), PREFS_FILE_SIZE);
    out.writeU32(0);
    out.writeU32(m_reserved);
    out.writeU8(m_soundOn ? 1 : 0);
    out.writeU8(m_vibrationOn ? 1 : 0);
    out.writeU8(static_cast<std::uint8_t>(m_volume));
    out.writeU8(static_cast<std::uint8_t>(m_orientation));
    out.writeU32(static_cast<std::uint32_t>(m_languageIndex));
    for (std::uint32_t i = 0; i < kTrailingZeros; ++i) out.writeU8(0);
    // Has to follow the last write, since the CRC covers the bytes behind it; it replaces the 0
    // written at the start.
    sealStateFile(bytes);
    return bytes;
}

bool Prefs::save() {
    const FileImage bytes = image();
    return writeDocument(PREFS_FILE_NAME, bytes.data(), PREFS_FILE_SIZE);
}

Prefs* getPrefs() {
    return findOrCreateService<Prefs>(SERVICE_PREFS);
}
