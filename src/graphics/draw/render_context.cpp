// The render context's life (open, close, target), its state groups and colour, and the clip.
#include "graphics/draw/render_context.h"

#include <new>

#include "core/runtime/engine.h"
#include "graphics/display/display_device.h"
#include "graphics/display/graphics_service.h"
#include "graphics/pixels/surface.h"
#include "graphics/raster/rasterizer_state.h"

namespace {

// The largest 8-bit channel, and the factor that spreads one over 16 bits (0xFF -> 0xFFFF).
constexpr std::uint32_t CHANNEL_MASK = 0xff;
constexpr std::int32_t CHANNEL_TO_FIXED = 257;
constexpr std::uint32_t ALPHA_SHIFT = 24;
constexpr std::uint32_t RED_SHIFT = 16;
constexpr std::uint32_t GREEN_SHIFT = 8;

Surface* currentTarget() {
    GraphicsService* graphics = getGraphicsService();
    return graphics != nullptr ? graphics->getCurrentSurface() : nullptr;
}

// With shift 24, 0x80FF0000 gives 0x80 * 257 = 0x8080. A full channel gives 0xFFFF, one short of
// 1.0 in 16.16.
std::int32_t channelToFixed(std::uint32_t argb, std::uint32_t shift) {
    return static_cast<std::int32_t>((argb >> shift) & CHANNEL_MASK) * CHANNEL_TO_FIXED;
}

// The formats with one alpha bit are left out on purpose: configStateBasedOnSrcFormat handles them
// before it asks here, with the alpha test in place of blending.
bool isTranslucentFormat(PixelFormat format) {
    switch (format) {
        case pf::a4r4g4b4:
        case pf::r4g4b4a4:
        case pf::a8r8g8b8:
        case pf::b8g8r8a8:
        case pf::r8g8b8a8:
        case pf::a8b8g8r8:
            return true;
        default:
            return false;
    }
}

constexpr auto blendFuncValue(BlendFunc function) {
    return static_cast<std::uint32_t>(function);
}

}  // namespace

RenderContextBase::RenderContextBase() : Service(SERVICE_RENDER_CONTEXT) {}

RenderContextBase::~RenderContextBase() {
    forgetCachedService<RenderContext>(&Engine::m_renderContext, this);
}

// Opening again starts from fresh stacks, so states pushed or set earlier are lost. When openImpl
// fails the context stays closed.
bool SoftwareRenderContext::open() {
    if (m_open) close();
    m_open = openImpl();
    return m_open;
}

void SoftwareRenderContext::close() {
    closeImpl();
    m_open = false;
}

std::uint32_t SoftwareRenderContext::getSurfaceKind() {
    return SURFACE_KIND_SOFTWARE;
}

bool SoftwareRenderContext::openImpl() {
    // This is the one step that can fail, and it comes first so that a failure leaves the state
    // stacks unopened.
    if (!attachRasterizer()) return false;
    // The stacks must be open before the defaults below are set: setTop on a closed stack is
    // ignored, and the blend function would then stay at the 0 that open fills in.
    m_alphaTestStack.open();
    m_blendStack.open();
    m_blendFuncStack.open();
    m_colorStack.open();
    m_colorKeyTestStack.open();
    m_configStateStack.open();
    setHint(RENDER_HINT_OPEN);
    setImageRowFlip(1);
    disable(RenderState::ColorKeyTest);
    disable(RenderState::AlphaTest);
    disable(RenderState::Blend);
    disable(RenderState::ConfigStateBasedOnSrcFormat);
    setBlendFunc(BlendFunc::SrcAlphaInvSrcAlphaAdd);
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Without a current surface the size stays 0 by 0, and so does the first clip. attachTarget
    // later replaces it with the whole target.
    if (Surface* target = currentTarget()) target->getSize(width, height);
    setClip(0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height));
    m_begun = true;
    return true;
}

// The pointers dropped here are borrowed and nothing is deleted. m_attachedTarget keeps its old
// value, which does no harm because attachedRectHolds checks m_targetAttached before the size
// taken for it is used.
void SoftwareRenderContext::closeImpl() {
    m_useCustomSpanPrograms = 0;
    m_customSpanPrograms = nullptr;
    m_alphaTestStack.close();
    m_blendStack.close();
    m_blendFuncStack.close();
    m_colorStack.close();
    m_colorKeyTestStack.close();
    m_configStateStack.close();
    m_begun = false;
    m_targetAttached = false;
    m_clipRect = {};
    m_spanProgram = nullptr;
    resetVertexArray();
}

bool SoftwareRenderContext::attachRasterizer() {
    GraphicsService* graphics = getGraphicsService();
    m_rasterizer = graphics != nullptr ? graphics->rasterizerState() : nullptr;
    if (m_rasterizer == nullptr) return false;
    // The matrix stack lives in the renderer's state and outlasts this context's opening, so it is
    // cut back to one identity entry. The blitter keys are cleared too, so that no lookup from an
    // earlier opening is matched.
    m_rasterizer->m_block.matrixDepth = 1;
    m_rasterizer->topMatrix() = MATRIX_IDENTITY;
    m_blitterKey.fill({});
    return true;
}

// Besides the vertex array this lets go of the rasteriser, so rasterizer() is null until
// attachRasterizer runs again at the next open.
void SoftwareRenderContext::resetVertexArray() {
    m_vertexArray = {};
    m_rasterizer = nullptr;
}

void SoftwareRenderContext::attachTarget() {
    Surface* target = currentTarget();
    if (target == nullptr) return;
    // The lock holds for the whole paint; a surface that cannot lock draws nothing later.
    std::uint8_t* pixels = nullptr;
    std::int16_t pitch = 0;
    target->lock(pixels, pitch, nullptr);
    std::int32_t width = 0;
    std::int32_t height = 0;
    target->getSize(width, height);
    // A clip set before attaching does not survive: both the requested and the effective clip
    // become the whole target. A caller that wants a smaller one sets it after this call.
    m_clipRect = {0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)};
    m_effectiveClip = m_clipRect;
    m_attachedRect = m_clipRect;
    m_attachedTarget = target;
    // The service cannot be null here, since currentTarget has just got a surface from it. The
    // count is what later shows whether the size taken above still holds.
    m_attachedSurfaceChanges = getGraphicsService()->surfaceChanges();
    loadIdentity();
    m_targetAttached = true;
}

// Comparing the change count also catches a surface that was made again at the same address. If
// the count was 7 at attachTarget and is 8 now, the remembered size is no longer used.
bool SoftwareRenderContext::attachedRectHolds() const {
    if (!m_targetAttached) return false;
    const GraphicsService* graphics = getGraphicsService();
    return graphics != nullptr && graphics->surfaceChanges() == m_attachedSurfaceChanges;
}

void SoftwareRenderContext::targetSize(const Surface& target, std::int32_t& width,
                                       std::int32_t& height) const {
    // Both tests are needed: the first rules out another surface, the second a target that has
    // changed since it was attached.
    if (&target == m_attachedTarget && attachedRectHolds()) {
        width = m_attachedRect.w;
        height = m_attachedRect.h;
        return;
    }
    target.getSize(width, height);
}

// The unlock goes to the surface that is current now, so the attached one must still be current
// for it to match the lock taken in attachTarget.
void SoftwareRenderContext::detachTarget() {
    if (Surface* target = currentTarget()) target->unlock();
    m_targetAttached = false;
    m_attachedTarget = nullptr;
}

// The packed value is kept exactly as given beside its 16.16 components, so reading it back
// involves no rounding. For 0xFF804000 the components are 0xFFFF, 0x8080, 0x4040 and 0.
void SoftwareRenderContext::setColorPacked(std::uint32_t argb) {
    m_colorStack.setTop({argb,
                         {channelToFixed(argb, ALPHA_SHIFT), channelToFixed(argb, RED_SHIFT),
                          channelToFixed(argb, GREEN_SHIFT), channelToFixed(argb, 0)}});
}

void SoftwareRenderContext::setColorRecord(const ArgbFixed& color) {
    setColor(color.a, color.r, color.g, color.b);
}

void SoftwareRenderContext::setColor(std::int32_t a, std::int32_t r, std::int32_t g, std::int32_t b) {
    m_colorStack.setTop({packFixedColor(a, r, g, b), {a, r, g, b}});
}

// Null means the group has no on/off flag, which makes enable and disable do nothing for the
// colour. For Blend this is only the flag; its function has a stack of its own.
const StateStack<bool>* SoftwareRenderContext::flagStack(RenderState group) const {
    switch (group) {
        case RenderState::AlphaTest:
            return &m_alphaTestStack;
        case RenderState::Blend:
            return &m_blendStack;
        case RenderState::ColorKeyTest:
            return &m_colorKeyTestStack;
        case RenderState::ConfigStateBasedOnSrcFormat:
            return &m_configStateStack;
        case RenderState::Color:
            break;
    }
    return nullptr;
}

void SoftwareRenderContext::setFlag(RenderState group, bool on) {
    if (StateStack<bool>* stack = flagStack(group)) stack->setTop(on);
}

void SoftwareRenderContext::enable(RenderState group) {
    setFlag(group, true);
}

void SoftwareRenderContext::disable(RenderState group) {
    setFlag(group, false);
}

// False for the colour group, and for any group of a closed context, whose empty stack reads as
// the default.
bool SoftwareRenderContext::isEnabled(RenderState group) const {
    const StateStack<bool>* stack = flagStack(group);
    return stack != nullptr && stack->top();
}

// Nest pushes of a group at most two deep. A third push is dropped but its matching pop is not, so
// that pop would already bring back an outer state.
void SoftwareRenderContext::pushState(RenderState group) {
    if (group == RenderState::Color) {
        m_colorStack.push();
        return;
    }
    // The blend function and the blend flag are saved together. Both stacks have the same capacity
    // and are pushed and popped only as a pair, so they stay at the same depth.
    if (group == RenderState::Blend) m_blendFuncStack.push();
    if (StateStack<bool>* stack = flagStack(group)) stack->push();
}

void SoftwareRenderContext::popState(RenderState group) {
    if (group == RenderState::Color) {
        m_colorStack.pop();
        return;
    }
    if (group == RenderState::Blend) m_blendFuncStack.pop();
    if (StateStack<bool>* stack = flagStack(group)) stack->pop();
}

void SoftwareRenderContext::setBlendFunc(BlendFunc function) {
    m_blendFuncStack.setTop(blendFuncValue(function));
}

// Only the pointer is stored, not the vertices, so the caller's array must stay alive and in place
// for as long as draws may read it.
void SoftwareRenderContext::vertexPointer(std::int32_t components, std::uint32_t type, std::int32_t stride,
                                          const void* pointer) {
    m_vertexArray = {components, type, stride, pointer};
}

// The rectangle is stored uncut, and getClipRect gives it back that way, so a caller can save and
// restore a clip that reaches past the target.
void SoftwareRenderContext::setClipRect(const Rect16& rect) {
    m_clipRect = rect;
    if (m_targetAttached) updateEffectiveClip();
}

void SoftwareRenderContext::setClip(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h) {
    setClipRect({x, y, w, h});
}

void SoftwareRenderContext::updateEffectiveClip() {
    // While the attached target stays current as it was, its size is the one taken at
    // attachTarget; widgets set the clip twice for every render. A target made current or made
    // again since (a display change re-creates the screen surface) is asked for its size.
    Rect16 clip = m_attachedRect;
    if (!attachedRectHolds()) {
        Surface* target = currentTarget();
        // With no surface to measure, the effective clip keeps its last value.
        if (target == nullptr) return;
        std::int32_t width = 0;
        std::int32_t height = 0;
        target->getSize(width, height);
        clip = {0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)};
    }
    // Cut in a local and stored whole, so that the draws reading it read one store back.
    intersectRect(clip, m_clipRect);
    // On a 240 by 320 target, a clip of 100 by 100 at (200, 300) is cut to 40 by 20.
    m_effectiveClip = clip;
}

// Overwrites the tops of the groups to suit the source and does not put them back; a caller that
// needs its own states afterwards pushes them first. The combinations chosen avoid those that
// deriveDrawStates refuses.
void SoftwareRenderContext::configStateBasedOnSrcFormat(PixelFormat srcFormat, bool keyed) {
    const auto setIfDifferent = [this](RenderState group, bool on) {
        if (isEnabled(group) == on) return;
        if (on) {
            enable(group);
        } else {
            disable(group);
        }
    };
    // One alpha bit only says whether a pixel is there or not, so the alpha test is enough and
    // blending is turned off.
    if (srcFormat == pf::a1r5g5b5 || srcFormat == pf::r5g5b5a1) {
        setIfDifferent(RenderState::ColorKeyTest, false);
        setIfDifferent(RenderState::AlphaTest, true);
        setIfDifferent(RenderState::Blend, false);
    } else if (isTranslucentFormat(srcFormat)) {
        // The colour key must go off, because keyed per-pixel blending cannot be drawn. The
        // alpha-test flag is left alone: deriveDrawStates turns it on for this blend function
        // whatever it was.
        setIfDifferent(RenderState::ColorKeyTest, false);
        setIfDifferent(RenderState::Blend, true);
        if (blendFunc() != blendFuncValue(BlendFunc::SrcAlphaInvSrcAlphaAdd)) {
            setBlendFunc(BlendFunc::SrcAlphaInvSrcAlphaAdd);
        }
    } else {
        setIfDifferent(RenderState::ColorKeyTest, keyed);
        setIfDifferent(RenderState::AlphaTest, false);
        setIfDifferent(RenderState::Blend, false);
    }
}

// Works on a copy, so the adjustments for one draw never reach the stacks. The caller must check
// ok before using the other fields.
DrawStates SoftwareRenderContext::deriveDrawStates(bool forPrimitives) const {
    DrawStates states;
    states.colorKey = isEnabled(RenderState::ColorKeyTest);
    states.alphaTest = isEnabled(RenderState::AlphaTest);
    states.blend = isEnabled(RenderState::Blend);
    states.blendFunc = blendFunc();
    const std::uint32_t srcAlpha = blendFuncValue(BlendFunc::SrcAlphaInvSrcAlphaAdd);
    const std::uint32_t constAlpha = blendFuncValue(BlendFunc::ConstAlphaInvConstAlphaAdd);
    // Neither a keyed alpha test nor keyed per-pixel blending has a drawing path.
    states.ok = !(states.colorKey && states.alphaTest) &&
                !(states.blend && states.colorKey && states.blendFunc == srcAlpha);
    if (!states.ok || !states.blend) return states;
    if (forPrimitives && states.blendFunc == constAlpha) {
        // A flat colour's own alpha is its source alpha.
        states.blendFunc = srcAlpha;
        states.alphaTest = true;
        return states;
    }
    // A pixel with alpha 0 would leave the target as it is under this function, so it can be
    // skipped. Constant alpha ignores the pixel's own alpha, hence no test; other functions keep
    // the flag as set.
    if (states.blendFunc == srcAlpha) {
        states.alphaTest = true;
    } else if (states.blendFunc == constAlpha) {
        states.alphaTest = false;
    }
    return states;
}

// Known functions are moved up by one so that function 0 gets key 1 and is not mistaken for
// blending off.
std::uint32_t blendKeyOf(bool blend, std::uint32_t blendFunc) {
    if (!blend || blendFunc > blendFuncValue(BlendFunc::OneOneAdd)) return BLEND_OFF;
    return blendFunc + 1;
}

// Constant alpha has a set only with the colour key. The other known functions have none, and
// neither has an alpha test without blending. A function value beyond the known ones gets the
// plain set, in line with blendKeyOf, which counts it as no blending.
std::uint32_t selectSpanProgramSet(bool colorKey, bool alphaTest, bool blend, std::uint32_t blendFunc) {
    constexpr std::uint32_t NO_SET = 0;
    if (!blend) {
        if (alphaTest) return NO_SET;
        return colorKey ? SPAN_SET_KEYED : SPAN_SET_PLAIN;
    }
    if (blendFunc == blendFuncValue(BlendFunc::ConstAlphaInvConstAlphaAdd)) {
        return colorKey ? SPAN_SET_CONST_ALPHA_KEYED : NO_SET;
    }
    if (blendFunc <= blendFuncValue(BlendFunc::OneOneAdd)) return NO_SET;
    return SPAN_SET_PLAIN;
}

RenderContextBase* createRenderContext() {
    // Running out of memory gives null instead of an exception, and getRenderContext passes that
    // null on to its callers.
    return new (std::nothrow) SoftwareRenderContext();
}

RenderContext* getRenderContext() {
    Engine* engine = Engine::current();
    if (engine == nullptr) return nullptr;
    if (engine->m_renderContext != nullptr) return engine->m_renderContext;
    RenderContextBase* context =
        findOrCreateService<RenderContextBase>(SERVICE_RENDER_CONTEXT, [] { return createRenderContext(); });
    // Later calls take the short way through this pointer, which the context's destructor clears.
    // A null stored after a failed creation means the next call tries again. The context is handed
    // out without being opened.
    engine->m_renderContext = context;
    return context;
}

OffscreenLayer* createOffscreenLayer() {
    return nullptr;
}
