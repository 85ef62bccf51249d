// Separator: a thin band in the background colour between the parts of a list.
#pragma once

#include <cstdint>

#include "ui/widgets/control.h"

inline constexpr std::uint32_t TYPE_SEPARATOR = 0x27896751;
inline constexpr std::int32_t SEPARATOR_HEIGHT_DEFAULT = 2;

class Separator : public Control {
public:
    Separator();

    void layout() override;
    void draw() override;
    bool paintsWholeBounds() const override;

    void setHeight(std::int32_t pixels);

private:
    std::int32_t m_height = SEPARATOR_HEIGHT_DEFAULT;
};
