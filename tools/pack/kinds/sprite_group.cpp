/*
 * Builds a sprite group from its YAML source in layers: parts place the bank's modules, frames
 * place parts, animations step through frames, and variants choose which image modules to load.
 * GroupReader gathers the group and remembers the name and number of each named part and frame, so
 * a layer can be read only after the layer it refers to. A method that finds an error reports it
 * through the context and returns false, which ends the reading. The finished group then goes to
 * spriteGroup together with the bank's tables.
 */
#include <map>
#include <string>

#include "core/resources/data_blob.h"
#include "pack/kinds/kinds.h"
#include "pack/kinds/sprite_source.h"

namespace pack {

namespace {

// A variant's `modules: all` loads every image module of the bank.
constexpr const char* kAllModules = "all";

using Names = std::map<std::string, std::uint16_t>;

// Holds references to the context and the bank, so both must outlive it. Parts and frames have
// separate name maps, so a part and a frame may share a name.
struct GroupReader {
    const EntryContext& context;
    const SpriteBankSource& bank;
    SpriteGroup group;
    Names parts;
    Names frames;

    bool fail(const YAML::Node& node, const std::string& why) const {
        context.fail(node, why);
        return false;
    }

    // Each list item may be named, so that the lists after it place it by name.
    bool name(const YAML::Node& node, std::size_t number, Names& names) const {
        // A name is optional; an item without one can still be placed by its number.
        if (!node["name"]) return true;
        if (!names.emplace(node["name"].as<std::string>(), static_cast<std::uint16_t>(number)).second)
            return fail(node, "a name given twice");
        return true;
    }

    // [number or name, x, y] placements.
    bool placements(const YAML::Node& list, const Names& names, SpriteComposite& out) const {
        // Only the shape and the 16-bit range are checked here. A coordinate that is no 16-bit
        // number makes `as` throw instead of reaching fail.
        if (!list || !list.IsSequence()) return fail(list, "placements are a list of [what, x, y]");
        for (const YAML::Node& item : list) {
            const std::optional<std::uint16_t> number =
                item.IsSequence() && item.size() == 3 ? numberOrName(item[0], names) : std::nullopt;
            if (!number) return fail(item, "a placement is [what, x, y], what a number or a known name");
            out.placements.push_back({*number, item[1].as<std::int16_t>(), item[2].as<std::int16_t>()});
        }
        return true;
    }

    // Serves both layers: `placed` holds the names an item may refer to, `names` receives the
    // names of the items read.
    bool composites(const YAML::Node& list, const char* field, const Names& placed, Names& names,
                    std::vector<SpriteComposite>& out) const {
        for (const YAML::Node& node : list) {
            SpriteComposite composite;
            // The name must be recorded before the push_back, while out.size() is still this
            // item's own index: the third part named gets number 2.
            if (!placements(node[field], placed, composite) || !name(node, out.size(), names)) return false;
            out.push_back(std::move(composite));
        }
        return true;
    }

    // Steps are [frame, duration in 10 ms units].
    bool animations(const YAML::Node& list) {
        // Animations keep their list order and record no names; a missing list is read as empty.
        for (const YAML::Node& node : list) {
            SpriteAnimation animation;
            for (const YAML::Node& step : node["steps"]) {
                const std::optional<std::uint16_t> frame =
                    step.IsSequence() && step.size() == 2 ? numberOrName(step[0], frames) : std::nullopt;
                if (!frame) return fail(step, "a step is [frame, duration in 10 ms]");
                animation.steps.push_back({*frame, step[1].as<std::uint16_t>()});
            }
            group.animations.push_back(std::move(animation));
        }
        return true;
    }

    bool variants(const YAML::Node& list) {
        for (const YAML::Node& node : list) {
            SpriteVariant variant;
            const YAML::Node modules = node["modules"];
            // Only the bare word selects every image module; inside a list, `all` would be looked
            // up as a module name. With three image modules the loop gives 0, 1 and 2.
            if (modules && modules.IsScalar() && modules.Scalar() == kAllModules) {
                for (std::size_t m = 0; m < bank.data.imageModules.size(); ++m)
                    variant.imageModules.push_back(static_cast<std::uint16_t>(m));
            } else if (modules && modules.IsSequence()) {
                for (const YAML::Node& module : modules) {
                    const std::optional<std::uint16_t> number = numberOrName(module, bank.modules);
                    if (!number) return fail(module, "a variant loads image modules by number or name");
                    variant.imageModules.push_back(*number);
                }
            } else {
                return fail(node, "a variant's modules are all, or a list of image modules");
            }
            if (node["substitution"]) variant.substitutionTable = node["substitution"].as<std::int8_t>();
            group.variants.push_back(std::move(variant));
        }
        return true;
    }
};

}  // namespace

// A sprite group: parts, frames, animations and variants; the manifest line names the `bank`
// source, whose module names the parts place and whose tables every number is checked against.
PackResult packSpriteGroup(const EntryContext& context) {
    if (!context.entry()["bank"]) return context.fail(context.entry(), "a sprite group names its bank");
    const std::optional<SpriteBankSource> bank =
        readSpriteBankSource(context, besideSource(context, context.entry()["bank"]));
    // The bank reader has already reported the failure, so nothing is added here.
    if (!bank) return std::nullopt;
    const YAML::Node root = YAML::LoadFile(context.path().string());
    GroupReader reader{context, *bank, {}, {}, {}};
    // The order matters: the first call fills reader.parts, which the second looks names up in,
    // and the second fills reader.frames for the animations. The || stops at the first failure, so
    // one error is reported.
    if (!reader.composites(root["parts"], "modules", bank->modules, reader.parts, reader.group.parts) ||
        !reader.composites(root["frames"], "parts", reader.parts, reader.frames, reader.group.frames) ||
        !reader.animations(root["animations"]) || !reader.variants(root["variants"])) {
        return std::nullopt;
    }
    std::string why;
    std::optional<Bytes> data = spriteGroup(reader.group, bank->data, &why);
    if (!data) return context.fail(why);
    return PackedEntry{TYPE_DATA_BLOB, std::move(*data), false, std::nullopt};
}

}  // namespace pack
