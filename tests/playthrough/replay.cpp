#include "playthrough/replay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "app/game_app.h"
#include "core/runtime/core_services.h"
#include "core/runtime/device.h"
#include "core/runtime/event_codes.h"
#include "game/actors/actor.h"
#include "game/saves/save_game.h"
#include "game/scripts/script_runner.h"
#include "game/world/game_world.h"
#include "graphics/display/graphics_service.h"
#include "graphics/pixels/surface.h"
#include "support/fake_platform.h"
#include "ui/flow.h"

namespace playthrough {

namespace {

// A `go` that has not brought Mira nearer its target for this long is stuck.
constexpr std::int32_t kStuckFrames = 25;
// `go` is there when Mira is this near its target on the axis it walks.
constexpr std::int32_t kGoTolerance = 4;

using Bytes = std::vector<std::uint8_t>;

// Positions are 16.16 pixels.
constexpr int kFixedShift = 16;

std::int32_t pixelX(const Actor& actor) {
    return actor.x() >> kFixedShift;
}
std::int32_t pixelY(const Actor& actor) {
    return actor.y() >> kFixedShift;
}

// The files the build puts beside the program.
constexpr const char* kProgramFiles[] = {"tessak.big", "device.conf", "softkey.conf"};

std::filesystem::path binaryFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

std::optional<Bytes> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::u16string widen(const std::string& text) {
    return {text.begin(), text.end()};
}

}  // namespace

ReplayOptions optionsFromEnvironment() {
    ReplayOptions options;
    if (const char* trace = std::getenv("PLAYTHROUGH_TRACE")) {
        const std::string mode = trace;
        if (mode == "frames") {
            options.trace = TraceMode::Frames;
        } else if (!mode.empty() && mode != "0") {
            options.trace = TraceMode::Lines;
        }
    }
    if (const char* shots = std::getenv("PLAYTHROUGH_SHOTS")) options.shotsDir = shots;
    if (const char* area = std::getenv("PLAYTHROUGH_AREA"); area != nullptr && *area != '\0') {
        options.startArea = std::atoi(area);
    }
    return options;
}

Replay::Replay(ReplayOptions options) : m_options(std::move(options)) {}

Replay::~Replay() {
    stop();
}

bool Replay::start() {
    if (!m_platform) {
        m_platform = std::make_unique<fake::FakePlatform>();
        for (const char* name : kProgramFiles) {
            const std::optional<Bytes> bytes = readBytes(binaryFolder() / name);
            if (!bytes) {
                if (name == kProgramFiles[0]) {
                    m_failure = "no tessak.big beside " + binaryFolder().string();
                    return false;
                }
                continue;
            }
            m_platform->files.putFile(widen(name), *bytes);
        }
    }
    // The frames are read from the program's own surface; the screen keeps none.
    m_platform->screen.m_keepFrames = false;
    m_device = createDevice();
    m_app = createGameApp();
    if (!m_app->init()) {
        m_failure = "the program did not start";
        m_app.reset();
        m_device.reset();
        return false;
    }
    if (m_options.startArea) m_app->m_deviceOptions.m_cheatsEnabled = true;
    ++m_runs;
    m_lastState = -1;
    m_app->handleEvent(EVENT_START, 0, 0);
    noteSave();
    m_saveChanged = false;
    return true;
}

void Replay::stop() {
    if (!m_app) return;
    m_app->handleEvent(EVENT_EXIT, 0, 0);
    m_app->shutdown();
    m_app.reset();
    m_device.reset();
    m_pending.clear();
}

bool Replay::restart() {
    // The files the program leaves (settings, saved game, scores) are there at its next start.
    std::vector<std::pair<std::u16string, Bytes>> files;
    for (const std::u16string& path : m_platform->files.paths()) {
        files.emplace_back(path, m_platform->files.content(path).value_or(Bytes{}));
    }
    stop();
    // The next run must come back where the saved game it starts on says.
    m_continuing = m_savedArea >= 0;
    m_continueArea = m_savedArea;
    m_continueX = m_savedX;
    m_continueY = m_savedY;
    m_platform.reset();
    m_platform = std::make_unique<fake::FakePlatform>();
    for (auto& [path, bytes] : files) m_platform->files.putFile(path, std::move(bytes));
    return start();
}

bool Replay::play(const KeyScript& script) {
    for (const Line& line : script.lines) {
        m_line = &line;
        if (m_options.trace == TraceMode::Lines) trace(line);
        if (!run(line)) return false;
    }
    m_line = nullptr;
    return true;
}

bool Replay::run(const Line& line) {
    switch (line.command) {
        case Command::Press:
            for (const std::int32_t key : line.keys) keyDown(key);
            step();
            for (const std::int32_t key : line.keys) keyUp(key);
            step();
            return true;
        case Command::Hold:
            for (const std::int32_t key : line.keys) keyDown(key);
            for (std::int32_t i = 0; i < line.frames; ++i) step();
            for (const std::int32_t key : line.keys) keyUp(key);
            return true;
        case Command::Wait:
            for (std::int32_t i = 0; i < line.frames; ++i) step();
            return true;
        case Command::Until:
            return until(line);
        case Command::Expect:
            return check(line) || fail(line, "not so");
        case Command::Go:
            return go(line);
        case Command::Shot:
            return shot(line);
        case Command::Restart:
            return restart() || fail(line, m_failure);
    }
    return fail(line, "unknown command");
}

bool Replay::until(const Line& line) {
    for (std::int32_t i = 0; i < line.frames; ++i) {
        if (check(line)) return true;
        step();
    }
    return check(line) || fail(line, "timed out after " + std::to_string(line.frames) + " frames");
}

bool Replay::go(const Line& line) {
    // Along x first, then along y, holding one direction at a time.
    std::int32_t held = 0;
    std::int32_t best = -1;
    std::int32_t sinceBetter = 0;
    std::int32_t lastX = 0;
    std::int32_t lastY = 0;
    // A frame was played with her free to walk.
    bool walked = false;
    auto release = [&] {
        if (held != 0) keyUp(held);
        held = 0;
    };
    for (std::int32_t i = 0; i < line.frames; ++i) {
        GameWorld* game = world();
        const Actor* mira = game != nullptr ? game->player() : nullptr;
        // A dialogue already open holds her where she stands: a walk that cannot begin.
        if (i == 0 && game != nullptr && game->dialogueOpen()) return fail(line, "held by a dialogue");
        // A dialogue on the way (a trigger's scene) or a change of area ends the walk once she
        // has walked: the script deals with it next. An area still loading is waited out.
        if (game != nullptr && walked && (game->dialogueOpen() || game->state() == WORLD_STATE_LOADING)) {
            release();
            return true;
        }
        if (mira == nullptr || game->state() != WORLD_STATE_PLAYING) {
            release();
            step();
            continue;
        }
        const std::int32_t dx = line.x - pixelX(*mira);
        const std::int32_t dy = line.y - pixelY(*mira);
        // Her last frame's step: a key let go moves her once more, so she is let go that near.
        const std::int32_t stride = std::abs(pixelX(*mira) - lastX) + std::abs(pixelY(*mira) - lastY);
        lastX = pixelX(*mira);
        lastY = pixelY(*mira);
        std::int32_t want = 0;
        std::int32_t along = 0;
        if (std::abs(dx) > kGoTolerance) {
            want = dx > 0 ? GAME_KEY_RIGHT : GAME_KEY_LEFT;
            along = std::abs(dx);
        } else if (std::abs(dy) > kGoTolerance) {
            want = dy > 0 ? GAME_KEY_DOWN : GAME_KEY_UP;
            along = std::abs(dy);
        } else {
            release();
            return true;
        }
        const std::int32_t distance = std::abs(dx) + std::abs(dy);
        if (best < 0 || distance < best) {
            best = distance;
            sinceBetter = 0;
        } else if (++sinceBetter > kStuckFrames) {
            release();
            return fail(line, "stuck");
        }
        walked = true;
        if (held != 0 && (want != held || along <= stride)) {
            // The world takes a key let go and another pressed in one frame as neither: a frame
            // with none between.
            release();
        } else if (held == 0) {
            keyDown(want);
            held = want;
        }
        step();
    }
    release();
    return fail(line, "timed out after " + std::to_string(line.frames) + " frames");
}

bool Replay::check(const Line& line) {
    GameWorld* game = world();
    switch (line.condition) {
        case Condition::Area:
            return game != nullptr && game->currentArea() == line.value &&
                   game->state() == WORLD_STATE_PLAYING;
        case Condition::State:
            return game != nullptr && game->state() == line.value;
        case Condition::Dialogue:
            return game != nullptr && game->dialogueOpen();
        case Condition::Idle:
            return game != nullptr &&
                   std::none_of(game->scripts().states.begin(), game->scripts().states.end(),
                                [](const ScriptState& script) { return script.active; });
        case Condition::Page:
            return appPage() == line.value;
        case Condition::Save:
            if (!m_saveChanged || m_savedArea != line.value) return false;
            m_saveChanged = false;
            return true;
    }
    return false;
}

bool Replay::shot(const Line& line) {
    if (m_options.shotsDir.empty()) return true;
    std::filesystem::create_directories(m_options.shotsDir);
    const std::string path = (std::filesystem::path(m_options.shotsDir) / (line.name + ".png")).string();
    ui_test::writePng(frame(), path);
    return true;
}

void Replay::keyDown(std::int32_t key) {
    m_pending.emplace_back(EVENT_KEY_DOWN, key);
}

void Replay::keyUp(std::int32_t key) {
    m_pending.emplace_back(EVENT_KEY_UP, key);
}

void Replay::step() {
    // As the host does at each tick: the frame's events, then the frame.
    for (const auto& [code, key] : m_pending) m_app->handleEvent(code, key, 0);
    m_pending.clear();
    m_platform->clock.advance(kFrameMs);
    m_app->tick();
    m_platform->screen.m_fills.clear();
    ++m_frames;
    if (m_options.startArea && world() == nullptr) {
        // The title sets the cheat back as it opens: it is set again until the game begins.
        m_app->setLevelSelectCheat(true);
        m_app->setSelectedLevel(*m_options.startArea);
    }
    noteWorld();
    noteSave();
    if (m_options.trace == TraceMode::Frames && m_line != nullptr) trace(*m_line);
}

void Replay::noteWorld() {
    GameWorld* game = world();
    const std::int32_t state = game != nullptr ? game->state() : -1;
    if (state == WORLD_STATE_LOADING && !m_reseeded) {
        // Each area's segment plays the same whatever came before it.
        getRandomService()->seed(kSeed);
        m_reseeded = true;
    }
    if (state != WORLD_STATE_LOADING) m_reseeded = false;
    if (game != nullptr && state != m_lastState) {
        m_statesReached.push_back(state);
        if (m_lastState == WORLD_STATE_LOADING || m_lastState == -1) {
            if (state != WORLD_STATE_LOADING && state != WORLD_STATE_NONE) {
                m_areasEntered.push_back(game->currentArea());
                if (m_continuing) noteContinue(*game);
            }
        }
    }
    m_lastState = state;
}

void Replay::noteContinue(GameWorld& game) {
    m_continuing = false;
    const Actor* mira = game.player();
    const std::int32_t x = mira != nullptr ? pixelX(*mira) : -1;
    const std::int32_t y = mira != nullptr ? pixelY(*mira) : -1;
    if (game.currentArea() == m_continueArea && x == m_continueX && y == m_continueY) return;
    m_continueFault += "run " + std::to_string(m_runs) + " came back in area " +
                       std::to_string(game.currentArea()) + " at (" + std::to_string(x) + ", " +
                       std::to_string(y) + "), saved in area " + std::to_string(m_continueArea) + " at (" +
                       std::to_string(m_continueX) + ", " + std::to_string(m_continueY) + "); ";
}

void Replay::noteSave() {
    const std::optional<Bytes> bytes = m_platform->files.content(SAVE_GAME_FILE_NAME);
    if (!bytes || *bytes == m_savedBytes) return;
    m_savedBytes = *bytes;
    const SaveGame* save = getSaveGame();
    // What was written is the record as it stands; a record without a game is no save point.
    if (save == nullptr || !save->record().present) return;
    const SaveGame::FileImage image = save->image();
    if (!std::equal(image.begin(), image.end(), m_savedBytes.begin(), m_savedBytes.end())) return;
    m_saveChanged = true;
    m_savedArea = save->record().progress.area;
    m_savedX = save->record().progress.playerX >> kFixedShift;
    m_savedY = save->record().progress.playerY >> kFixedShift;
    m_savesWritten.push_back(m_savedArea);
}

GameWorld* Replay::world() const {
    return m_app ? m_app->getWorld() : nullptr;
}

std::int32_t Replay::appPage() const {
    return m_app && m_app->m_appFlow ? m_app->m_appFlow->topId() : 0;
}

std::string Replay::status() const {
    std::string out = "frame " + std::to_string(m_frames) + ", page " + pageName(appPage());
    // The page of the flow on top, by its number in that flow.
    const auto* inner =
        m_app && m_app->m_appFlow ? dynamic_cast<const Flow*>(m_app->m_appFlow->topPage()) : nullptr;
    if (inner != nullptr) out += "/" + std::to_string(inner->topId());
    GameWorld* game = world();
    if (game == nullptr) return out;
    out += ", area " + std::to_string(game->currentArea()) + ", " + stateName(game->state());
    if (game->dialogueOpen()) out += " (dialogue)";
    out += ", view at (" + std::to_string(game->cameraX()) + ", " + std::to_string(game->cameraY()) + ")";
    if (const Actor* mira = game->player()) {
        out += ", Mira at (" + std::to_string(pixelX(*mira)) + ", " + std::to_string(pixelY(*mira)) +
               ") health " + std::to_string(mira->health());
        if (mira->isHeld()) out += ", held";
        // The scripts running, each at its command and what it waits on.
        const ScriptRunner& scripts = game->scripts();
        for (std::size_t i = 0; i < scripts.states.size(); ++i) {
            const ScriptState& script = scripts.states[i];
            if (!script.active) continue;
            out += ", script " + std::to_string(i) + " at " + std::to_string(script.commandIndex);
            if (script.status != SCRIPT_READY) out += " waits on " + std::to_string(script.status);
        }
        out += ", Mira's state " + std::to_string(mira->state());
    }
    return out;
}

void Replay::trace(const Line& line) const {
    std::printf("%s | %s\n", status().c_str(), line.where().c_str());
    std::fflush(stdout);
}

bool Replay::fail(const Line& line, const std::string& why) {
    m_failure = line.where() + ": " + why + " (" + status() + ")";
    // The frame the player was left looking at.
    if (!m_options.shotsDir.empty()) {
        std::filesystem::create_directories(m_options.shotsDir);
        ui_test::writePng(frame(), std::filesystem::path(m_options.shotsDir) / "failed.png");
    }
    return false;
}

ui_test::RgbImage Replay::frame() const {
    GraphicsService* graphics = getGraphicsService();
    Surface* surface = graphics != nullptr ? graphics->getCurrentSurface() : nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (surface == nullptr || !surface->getSize(width, height)) return {};
    return ui_test::capture(
        *surface, Rect16{0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)});
}

}  // namespace playthrough
