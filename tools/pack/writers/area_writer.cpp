/*
 * Serializes an area into one byte vector: areaResource writes the layer count, then visits each
 * layer with a LayerWriter that appends the record matching the variant's alternative. The
 * visitors check what the fields can hold and report through a shared error string and a bool. A
 * refusal may come after part of a layer is already in the buffer, so areaResource must drop the
 * whole buffer when a visitor returns false.
 */
#include "pack/writers/area_writer.h"

#include <limits>

#include "game/map/tile_map.h"

namespace pack {

namespace {

// The counts are stored as signed fields, so the limits are 127 layers and 32767 objects, not the
// unsigned maxima.
constexpr std::size_t kMaxLayers = std::numeric_limits<std::int8_t>::max();
constexpr std::size_t kMaxObjects = std::numeric_limits<std::int16_t>::max();

void putS16(Bytes& out, std::int16_t value) {
    putU16(out, static_cast<std::uint16_t>(value));
}

void putS8(Bytes& out, std::int8_t value) {
    putU8(out, static_cast<std::uint8_t>(value));
}

// The returned nullopt lets areaResource refuse in a single return statement; the visitors ignore
// it and return false instead.
std::nullopt_t refuse(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return std::nullopt;
}

struct LayerWriter {
    Bytes& out;
    std::string* error;
    std::size_t index;

    std::string where() const { return "layer " + std::to_string(index) + ": "; }

    bool operator()(const AreaTileLayer& layer) const {
        // An empty grid passes when rows or columns is 0. The cell count itself is not stored, so
        // a reader can only derive it from these two bytes, and a mismatch would shift everything
        // after the layer.
        if (layer.cells.size() != std::size_t{layer.rows} * layer.columns) {
            refuse(error,
                   where() + "holds " + std::to_string(layer.cells.size()) + " cells, not rows x columns");
            return false;
        }
        putS8(out, AREA_LAYER_TILES);
        putS16(out, layer.width);
        putS16(out, layer.height);
        putU8(out, layer.tileWidth);
        putU8(out, layer.tileHeight);
        putU8(out, layer.rows);
        putU8(out, layer.columns);
        for (const std::int16_t cell : layer.cells) putS16(out, cell);
        return true;
    }

    bool operator()(const AreaSpriteLayer& layer) const {
        if (layer.objects.size() > kMaxObjects) {
            refuse(error, where() + "more objects than its count holds");
            return false;
        }
        putS8(out, AREA_LAYER_SPRITES);
        putS16(out, layer.width);
        putS16(out, layer.height);
        putS16(out, static_cast<std::int16_t>(layer.objects.size()));
        for (std::size_t k = 0; k < layer.objects.size(); ++k) {
            const AreaObject& object = layer.objects[k];
            putS16(out, object.x);
            putS16(out, object.y);
            putS8(out, object.group);
            putS8(out, object.animation);
            putS8(out, object.variant);
            putS8(out, object.transform);
            putU8(out, 0);  // unused
            putS16(out, object.type);
            if (object.type == AREA_SCENE_SPRITE) {
                // Parameters cannot be written here because the record ends at the type; refusing
                // them keeps them from being lost silently.
                if (!object.params.empty()) {
                    refuse(error,
                           where() + "object " + std::to_string(k) + " is a scene sprite with parameters");
                    return false;
                }
                continue;
            }
            putS16(out, object.id);
            putS16(out, object.facing);
            if (object.type == AREA_ENEMY_TYPE) putS16(out, object.subtype);
            // No parameter count precedes these values, so their number has to agree with what the
            // actor's type reads.
            for (const std::int16_t value : object.params) putS16(out, value);
        }
        return true;
    }

    bool operator()(const AreaOtherLayer& layer) const {
        // These two kinds promise fields after the kind byte, and this record has none to give.
        if (layer.kind == AREA_LAYER_TILES || layer.kind == AREA_LAYER_SPRITES) {
            refuse(error, where() + "kind " + std::to_string(layer.kind) + " has fields of its own");
            return false;
        }
        putS8(out, layer.kind);
        return true;
    }
};

}  // namespace

std::int16_t areaTileCell(std::uint16_t tile, std::uint8_t transform) {
    // Bits outside either mask are dropped, not refused. Tile 5 with transform 3 gives 0x0005 |
    // 0x3000 = 0x3005.
    const auto bits = static_cast<std::uint16_t>((tile & TILE_INDEX_MASK) |
                                                 ((transform << TILE_TRANSFORM_SHIFT) & TILE_TRANSFORM_MASK));
    return static_cast<std::int16_t>(bits);
}

std::optional<Bytes> areaResource(const Area& area, std::string* error) {
    if (area.layers.size() > kMaxLayers) return refuse(error, "more layers than the count holds");
    Bytes out;
    putS8(out, static_cast<std::int8_t>(area.layers.size()));
    for (std::size_t k = 0; k < area.layers.size(); ++k) {
        if (!std::visit(LayerWriter{out, error, k}, area.layers[k])) return std::nullopt;
    }
    return out;
}

}  // namespace pack
