// The player's settings: sound, vibration, volume, orientation and language, kept in "prefs.dat"
// (20 bytes, guarded by a CRC-32) and written through the safe save. A missing, short or damaged
// file is replaced by the defaults at once; every load leaves the sound off until the start-up
// question switches it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/runtime/service.h"

inline constexpr char16_t PREFS_FILE_NAME[] = u"prefs.dat";
inline constexpr std::uint32_t PREFS_FILE_SIZE = 20;
inline constexpr std::int32_t PREFS_MAX_VOLUME = 10;

class Prefs final : public Service {
public:
    using FileImage = std::array<std::uint8_t, PREFS_FILE_SIZE>;

    // Registers the settings, all zero.
    Prefs();

    // Reads "prefs.dat"; when it is missing, short or damaged, the defaults are set and saved and
    // the answer is false. The sound is off afterwards in every case.
    bool load();
    // The same for the file's bytes, without the defaults: a whole file with a matching CRC
    // replaces the settings, each value checked against its range.
    bool read(std::span<const std::uint8_t> bytes);
    // The CRC-32 of the rest into the first four bytes, then the safe save of the 20 bytes.
    bool save();
    // Sound off, the device's vibration and volume, the device's orientation, and the archive's
    // language whose code matches the system language (else the first).
    void setDefaults();
    // The file's bytes for the settings as they stand, CRC included.
    FileImage image() const;

    // The last load found the file whole but its CRC wrong (not merely missing or short).
    bool damaged() const { return m_damaged; }

    bool soundOn() const { return m_soundOn; }
    bool vibrationOn() const { return m_vibrationOn; }
    // 0 to PREFS_MAX_VOLUME.
    std::int32_t volume() const { return m_volume; }
    // ORIENTATION_NORMAL to ORIENTATION_THREE_QUARTER, or ORIENTATION_DEFAULT.
    std::int32_t orientation() const { return m_orientation; }
    // Into the archive's language list.
    std::int32_t languageIndex() const { return m_languageIndex; }

    void setSoundOn(bool on) { m_soundOn = on; }
    void setVibrationOn(bool on) { m_vibrationOn = on; }
    // Clamped to 0 to PREFS_MAX_VOLUME.
    void setVolume(std::int32_t volume);
    // A value outside the orientations becomes ORIENTATION_DEFAULT.
    void setOrientation(std::int32_t orientation);
    // An index outside the archive's language list becomes 0.
    void setLanguageIndex(std::int32_t index);

private:
    bool m_damaged = false;
    // Not the game's; kept as read.
    std::uint32_t m_reserved = 0;
    bool m_soundOn = false;
    bool m_vibrationOn = false;
    std::int32_t m_volume = 0;
    std::int32_t m_orientation = 0;
    std::int32_t m_languageIndex = 0;
};

// The registered settings, created (all zero) on first use; null without an engine.
Prefs* getPrefs();
