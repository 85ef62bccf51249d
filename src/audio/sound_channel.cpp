/*
 * Checks and routes the parameters of an effect, leaving the device work to virtual calls. A set
 * passes through clampParam, then either stores the value and has the platform apply it, or seeks.
 * Position limits come from the size of the attached data and the channel's format, so they are 0
 * while no data is attached.
 */
#include "audio/sound_channel.h"

#include <algorithm>

#include "audio/sound_data.h"
#include "audio/sound_service.h"

namespace {

constexpr std::int64_t kMsPerSecond = 1000;
constexpr std::int32_t kBitsPerByte = 8;

}  // namespace

std::uint32_t EffectChannel::dataBytes() const {
    return m_data != nullptr ? m_data->size() : 0;
}

std::int32_t EffectChannel::durationMs() const {
    const std::int64_t bytesPerSecond =
        std::int64_t{m_sampleRate} * (m_bitsPerSample / kBitsPerByte) * m_channelCount;
    // Also catches a sample size under 8 bits, which the integer division turns into 0 and which
    // would otherwise divide by zero below.
    if (bytesPerSecond <= 0) return 0;
    // With 8000 Hz, 16 bits and one channel, 24000 bytes * 1000 / 16000 gives 1500 ms. The product
    // is 64-bit because it can outgrow 32 bits.
    return static_cast<std::int32_t>(std::int64_t{dataBytes()} * kMsPerSecond / bytesPerSecond);
}

void EffectChannel::clampParam(std::int32_t type, std::int32_t& value) {
    switch (type) {
        case EFFECT_PARAM_VOLUME:
            value = std::clamp(value, 0, EFFECT_VOLUME_MAX);
            break;
        case EFFECT_PARAM_RATE:
            value = std::clamp(value, EFFECT_RATE_MIN, EFFECT_RATE_MAX);
            break;
        case EFFECT_PARAM_PAN:
            value = std::clamp(value, EFFECT_PAN_MIN, EFFECT_PAN_MAX);
            break;
        case EFFECT_PARAM_POSITION_BYTES:
            // The size is unsigned, so it is capped at INT32_MAX to keep the cast from turning
            // negative.
            value = static_cast<std::int32_t>(
                std::clamp<std::int64_t>(value, 0, std::min<std::int64_t>(dataBytes(), INT32_MAX)));
            break;
        case EFFECT_PARAM_POSITION_MS:
            value = std::clamp(value, 0, durationMs());
            break;
        default:
            break;
    }
}

std::int32_t EffectChannel::setParam(std::int32_t type, std::int32_t value) {
    clampParam(type, value);
    switch (type) {
        case EFFECT_PARAM_VOLUME:
            // Stored before the apply call, and kept even when that call answers 0.
            m_volume = value;
            return applyVolume();
        case EFFECT_PARAM_RATE:
            m_rate = value;
            return applyRate();
        case EFFECT_PARAM_PAN:
            m_pan = value;
            return applyPan();
        case EFFECT_PARAM_POSITION_BYTES:
            return seekBytes(value);
        case EFFECT_PARAM_POSITION_MS:
            return seekMs(value);
        default:
            return 0;
    }
}

std::int32_t EffectChannel::getParam(std::int32_t type, std::int32_t& out) {
    out = 0;
    switch (type) {
        case EFFECT_PARAM_VOLUME:
            out = m_volume;
            return 1;
        case EFFECT_PARAM_RATE:
            out = m_rate;
            return 1;
        case EFFECT_PARAM_PAN:
            out = m_pan;
            return 1;
        case EFFECT_PARAM_POSITION_BYTES:
            return getPositionBytes(out);
        case EFFECT_PARAM_POSITION_MS:
            return getPositionMs(out);
        default:
            return 0;
    }
}

// No parameter takes two or three values.
std::int32_t EffectChannel::setParamAlt(std::int32_t /*a*/, std::int32_t /*b*/) {
    return 0;
}
std::int32_t EffectChannel::setParamPair(std::int32_t /*a*/, std::int32_t /*b*/, std::int32_t /*c*/) {
    return 0;
}
// Unlike getParam, this leaves the output untouched.
std::int32_t EffectChannel::getParamAlt(std::int32_t /*a*/, std::int32_t& /*out*/) {
    return 0;
}
std::int32_t EffectChannel::getParamPair(std::int32_t /*a*/, std::int32_t& /*b*/, std::int32_t& /*c*/) {
    return 0;
}
