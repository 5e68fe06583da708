/*
 * Turns each frame's mouse state into UI events: press, release, click, enter, exit, drag, drop,
 * scroll and selection. The first enabled system does the work in Update, first for the selected
 * object and then for the pointer, whose hits come from RaycastAll sorted top first. The press,
 * hover and drag steps share pointer_, which carries the pressed, dragged and hovered objects from
 * one frame to the next. Their order matters: a press records the drag target that the drag step
 * reads, and a release clears it.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Enabled event systems in the order they were enabled; the first one is current.
std::vector<EventSystem*>& Systems() {
    // Built on first use, so the list exists before the first system registers, whatever the order
    // of static initialisation.
    static std::vector<EventSystem*> list;
    return list;
}

// Two presses this close in time count as a double click.
constexpr float kDoubleClickSeconds = 0.3f;

// Where a canvas draws relative to the others, for sorting hits top first.
struct CanvasRank {
    // Above compares these fields from top to bottom, and each one decides only when those before
    // it are equal.
    bool overlay;
    float cameraDepth;
    int layer;
    int order;
    uint64_t submit;
};

CanvasRank RankOf(const Canvas& c) {
    CanvasRank r{};
    r.overlay = c.renderSpace() == RenderSpace::ScreenOverlay;
    Camera* cam = c.eventCamera();
    // Overlays get 0 for both camera depth and layer, so among themselves they are ranked by
    // sorting order and then submit order.
    r.cameraDepth = cam && !r.overlay ? cam->depth : 0.0f;
    r.layer = r.overlay ? 0 : c.renderLayerValue();
    r.order = c.sortingOrder;
    r.submit = c.renderSubmitOrder();
    return r;
}

// True when a draws over b.
bool Above(const CanvasRank& a, const CanvasRank& b) {
    if (a.overlay != b.overlay) return a.overlay;
    if (a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
    if (a.layer != b.layer) return a.layer > b.layer;
    if (a.order != b.order) return a.order > b.order;
    return a.submit > b.submit;
}

// Finds the deepest object on both parent chains, which may be a or b itself. For
// Panel/Button/Label and Panel/Icon it is Panel; objects in separate trees give null.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* t = a->transform(); t; t = t->parent())
        for (Transform* u = b->transform(); u; u = u->parent())
            if (t == u) return t->gameObject();
    return nullptr;
}

}  // namespace

EventSystem::~EventSystem() { std::erase(Systems(), this); }

EventSystem* EventSystem::current() { return Systems().empty() ? nullptr : Systems().front(); }

void EventSystem::OnEnable() {
    if (std::find(Systems().begin(), Systems().end(), this) == Systems().end()) Systems().push_back(this);
}

void EventSystem::OnDisable() {
    // If this system was the current one, the next in the list takes over.
    std::erase(Systems(), this);
    // Leaving: whatever is hovered or held hears the pointer go.
    HandleEnterExit(nullptr);
    pointer_.pointerPress.Reset();
    pointer_.pointerDrag.Reset();
    pointer_.dragging = false;
}

void EventSystem::Start() {
    if (GameObject* first = firstSelectedGameObject.get()) SetSelectedGameObject(first);
}

// --- selection ------------------------------------------------------------------------------

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    BaseEventData data(this);
    SetSelectedGameObject(selected, data);
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData& data) {
    // A handler that changed the selection here would interleave its own deselect and select
    // events with the pair being sent.
    if (selecting_) {
        Log::Error("EventSystem: SetSelectedGameObject called from inside a select or deselect handler; ignored");
        return;
    }
    selecting_ = true;
    if (selected != selected_.get()) {
        ExecuteEvents::Execute<IDeselectHandler>(selected_.get(), data, &IDeselectHandler::OnDeselect);
        // Changed between the two events: OnDeselect still sees the old selection, OnSelect
        // already the new one.
        selected_.Reset(selected);
        ExecuteEvents::Execute<ISelectHandler>(selected, data, &ISelectHandler::OnSelect);
    }
    selecting_ = false;
}

// Clears the selection when the press lands on something whose select handler is not the selected
// object, empty space included. It selects nothing new itself.
void EventSystem::DeselectIfSelectionChanged(GameObject* over, BaseEventData& data) {
    GameObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
    if (handler != selected_.get()) SetSelectedGameObject(nullptr, data);
}

// --- raycasts -------------------------------------------------------------------------------

void EventSystem::RaycastAll(Vector2 screen, std::vector<RaycastResult>& out) const {
    out.clear();
    struct Batch {
        CanvasRank rank;
        GraphicRaycaster* module;
        Canvas* canvas;
        std::vector<UiHit> hits;
    };
    std::vector<Batch> batches;
    for (GraphicRaycaster* r : UiSystem::Get().raycasters()) {
        Canvas* c = r->canvas();
        // Only a canvas that draws on its own has a rank of its own; a nested one drawn by its
        // root is left out.
        if (!r->isActiveAndEnabled() || !c || !c->rendersSeparately()) continue;
        Batch b{RankOf(*c), r, c, {}};
        r->Raycast(screen, b.hits);
        if (!b.hits.empty()) batches.push_back(std::move(b));
    }
    // Canvases are sorted as whole batches. The hits inside each batch keep the top-first order
    // they came in, so the first result is the topmost graphic.
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) { return Above(a.rank, b.rank); });
    for (const Batch& b : batches)
        for (const UiHit& h : b.hits) {
            RaycastResult r;
            r.gameObject.Reset(h.graphic->gameObject());
            r.module.Reset(b.module);
            r.eventCamera = b.canvas->eventCamera();
            r.depth = h.depth;
            r.sortingLayer = b.rank.layer;
            r.sortingOrder = b.rank.order;
            r.worldPosition = h.worldPosition;
            r.screenPosition = screen;
            out.push_back(std::move(r));
        }
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    // A negative id means the mouse. Once this frame has been processed the stored hit is reused;
    // before that, a fresh raycast is made.
    if (pointerId < 0 && processedFrame_ == Time::frameCount()) return pointer_.pointerCurrentRaycast.isValid();
    Vector2 at;
    if (pointerId < 0) {
        at = Input::mousePosition();
    } else {
        bool found = false;
        for (int i = 0; i < Input::touchCount(); ++i)
            if (Input::GetTouch(i).fingerId == pointerId) {
                at = Input::GetTouch(i).position;
                found = true;
            }
        // A finger that is not touching the screen is over nothing.
        if (!found) return false;
    }
    std::vector<RaycastResult> hits;
    RaycastAll(at, hits);
    return !hits.empty();
}

// --- the pointer ----------------------------------------------------------------------------

void EventSystem::Update() {
    if (current() != this) return;
    processedFrame_ = Time::frameCount();
    // Runs ahead of the pointer, so this frame's keys reach the old selection before a press can
    // change it.
    if (GameObject* sel = selected_.get()) {
        BaseEventData data(this);
        ExecuteEvents::Execute<IUpdateSelectedHandler>(sel, data, &IUpdateSelectedHandler::OnUpdateSelected);
    }
    ProcessPointer();
}

void EventSystem::ProcessPointer() {
    PointerEventData& p = pointer_;
    const Vector3 mouse = Input::mousePosition();
    const Vector2 position{mouse.x, mouse.y};
    // The first frame has no earlier position, so it reports no movement instead of a jump from
    // the origin.
    p.delta = hasPosition_ ? position - p.position : Vector2::zero();
    p.position = position;
    hasPosition_ = true;
    p.scrollDelta = Input::mouseScrollDelta();
    p.button = PointerEventData::InputButton::Left;
    p.used = false;
    RaycastAll(position, results_);
    p.pointerCurrentRaycast = results_.empty() ? RaycastResult{} : results_.front();
    GameObject* over = p.pointerCurrentRaycast.gameObject.get();

    // Comes before ProcessDrag, so a press has its drag target set in the same frame and a release
    // leaves none to drag.
    ProcessPress(over, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0));
    HandleEnterExit(over);
    ProcessDrag();
    if (p.IsScrolling()) {
        GameObject* handler = ExecuteEvents::GetEventHandler<IScrollHandler>(over);
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(handler, p, &IScrollHandler::OnScroll);
    }
}

void EventSystem::ProcessPress(GameObject* over, bool pressed, bool released) {
    PointerEventData& p = pointer_;
    if (pressed) {
        p.eligibleForClick = true;
        p.delta = Vector2::zero();
        p.dragging = false;
        // Reset on each press; an OnInitializePotentialDrag handler can turn it off to start
        // dragging without the threshold.
        p.useDragThreshold = true;
        p.pressPosition = p.position;
        p.pointerPressRaycast = p.pointerCurrentRaycast;
        // Done before the down handlers run, so a selection one of them makes is kept.
        DeselectIfSelectionChanged(over, p);
        GameObject* pressedObject = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, p, &IPointerDownHandler::OnPointerDown);
        // Without a down handler, whatever would take the click takes the press.
        if (!pressedObject) pressedObject = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        const float now = Time::unscaledTime();
        // Each press is compared with the one before it: presses on one object at 1.00, 1.20 and
        // 1.45 seconds count 1, 2 and 3. Unscaled time keeps this independent of the game's time
        // scale.
        if (pressedObject && pressedObject == p.lastPress.get() && now - p.clickTime < kDoubleClickSeconds)
            ++p.clickCount;
        else
            p.clickCount = 1;
        p.clickTime = now;
        p.pointerPress.Reset(pressedObject);
        p.rawPointerPress.Reset(over);
        // Only a candidate so far; ProcessDrag begins the drag once the pointer has moved far
        // enough.
        p.pointerDrag.Reset(ExecuteEvents::GetEventHandler<IDragHandler>(over));
        if (GameObject* drag = p.pointerDrag.get())
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, p, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
    if (released) {
        GameObject* pressedObject = p.pointerPress.get();
        ExecuteEvents::Execute<IPointerUpHandler>(pressedObject, p, &IPointerUpHandler::OnPointerUp);
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        // A click needs the release to resolve to the same object as the press. Released
        // elsewhere, the pressed object gets its up event but no click. A drop is sent only when
        // there was no click.
        if (pressedObject && pressedObject == clickHandler && p.eligibleForClick)
            ExecuteEvents::Execute<IPointerClickHandler>(pressedObject, p, &IPointerClickHandler::OnPointerClick);
        else if (p.pointerDrag && p.dragging)
            ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, p, &IDropHandler::OnDrop);
        p.eligibleForClick = false;
        // Remembered for counting the next press. If a drag took the press away this is null, and
        // the count starts again at 1.
        p.lastPress = p.pointerPress;
        p.pointerPress.Reset();
        p.rawPointerPress.Reset();
        // Ends the drag after the drop, so drop handlers still find pointerDrag and dragging set.
        if (GameObject* drag = p.pointerDrag.get(); drag && p.dragging)
            ExecuteEvents::Execute<IEndDragHandler>(drag, p, &IEndDragHandler::OnEndDrag);
        p.dragging = false;
        p.pointerDrag.Reset();
        // What the pointer is over now hears about it afresh once the button is up.
        if (over != p.pointerEnter.get()) {
            // Going through null makes the whole old chain exit and the whole new one enter,
            // including parents both share, which a direct change would skip.
            HandleEnterExit(nullptr);
            HandleEnterExit(over);
        }
    }
}

void EventSystem::ProcessDrag() {
    PointerEventData& p = pointer_;
    GameObject* drag = p.pointerDrag.get();
    if (!drag || !p.IsPointerMoving() || !Input::GetMouseButton(0)) return;
    if (!p.dragging) {
        const float threshold = static_cast<float>(pixelDragThreshold);
        // Squared lengths save a square root. With a threshold of 10, a move of (6, 7) gives 85
        // and waits, while (6, 8) gives 100 and starts the drag.
        if (p.useDragThreshold && (p.pressPosition - p.position).sqrMagnitude() < threshold * threshold) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, p, &IBeginDragHandler::OnBeginDrag);
        p.dragging = true;
    }
    // A drag takes the press away from what was pressed, so it will not be clicked.
    if (p.pointerPress.get() != p.pointerDrag.get()) {
        // This happens when, say, a pressed button lies inside a draggable parent. An object that
        // takes both press and drag keeps its press and can still be clicked.
        ExecuteEvents::Execute<IPointerUpHandler>(p.pointerPress.get(), p, &IPointerUpHandler::OnPointerUp);
        p.eligibleForClick = false;
        p.pointerPress.Reset();
        p.rawPointerPress.Reset();
    }
    // Read again because a handler above may have cleared it, for example by disabling this
    // system.
    if (GameObject* d = p.pointerDrag.get()) ExecuteEvents::Execute<IDragHandler>(d, p, &IDragHandler::OnDrag);
}

// Moves the hover to target and sends the exits and enters in between. With no target, or nothing
// entered before, everything in hovered exits; otherwise only the parts of the two chains that
// differ are told.
void EventSystem::HandleEnterExit(GameObject* target) {
    PointerEventData& p = pointer_;
    GameObject* entered = p.pointerEnter.get();
    if (!target || !entered) {
        // Everything hovered leaves, the deepest object first.
        std::vector<Ref<GameObject>> leaving = std::move(p.hovered);
        // Emptied before any handler runs, so one that leads back here does not send the same
        // exits twice.
        p.hovered.clear();
        std::vector<GameObject*> order;
        for (Transform* t = entered ? entered->transform() : nullptr; t; t = t->parent())
            for (auto& h : leaving)
                if (h.get() == t->gameObject()) {
                    order.push_back(t->gameObject());
                    h.Reset();
                }
        // Hovered objects no longer on the entered object's parent chain, for instance after being
        // reparented, exit last.
        for (auto& h : leaving)
            if (GameObject* go = h.get()) order.push_back(go);
        for (GameObject* go : order)
            if (!go->retired()) ExecuteEvents::Execute<IPointerExitHandler>(go, p, &IPointerExitHandler::OnPointerExit);
        if (!target) {
            p.pointerEnter.Reset();
            return;
        }
        // With nothing entered there is no common parent, so the target's whole chain enters
        // below.
        entered = nullptr;
    }
    if (entered == target) return;
    // From Panel/Button to Panel/Icon, Button exits and Icon enters while Panel hears nothing. If
    // the target is a parent of the old object, it gets no second enter.
    GameObject* common = CommonRoot(entered, target);
    // Exit from the old object up to (not including) the part both chains share.
    if (entered) {
        for (Transform* t = entered->transform(); t; t = t->parent()) {
            if (common && t == common->transform()) break;
            ExecuteEvents::Execute<IPointerExitHandler>(t->gameObject(), p, &IPointerExitHandler::OnPointerExit);
            std::erase_if(p.hovered, [&](const Ref<GameObject>& h) { return h.get() == t->gameObject(); });
        }
    }
    p.pointerEnter.Reset(target);
    for (Transform* t = target->transform(); t; t = t->parent()) {
        if (common && t == common->transform()) break;
        ExecuteEvents::Execute<IPointerEnterHandler>(t->gameObject(), p, &IPointerEnterHandler::OnPointerEnter);
        // Kept so that a later exit reaches each entered object, even one that has left the chain
        // by then.
        p.hovered.emplace_back(t->gameObject());
    }
}

}  // namespace engine
