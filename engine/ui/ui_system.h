#pragma once
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/ref.h"

namespace engine {

class Canvas;
class Graphic;
class GraphicRaycaster;

// Keeps the canvases in step with the frame. At the start of each frame root canvases are
// sized to the screen (so Start and Update read current rectangles); in the animation step
// colour fades advance; just before drawing (it runs ahead of the render system) root canvases
// are placed again, every layout runs, and each canvas that draws on its own is registered
// with the render system.
class UiSystem final : public EngineSystem {
public:
    static UiSystem& Get();
    // Joins the frame loop; later calls do nothing.
    static void Install();

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    // Enabled canvases, in the order they were enabled.
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    void AddRaycaster(GraphicRaycaster* raycaster);
    void RemoveRaycaster(GraphicRaycaster* raycaster);
    const std::vector<GraphicRaycaster*>& raycasters() const { return raycasters_; }
    void WatchFade(Graphic* graphic);

    // Places the root canvases and runs every layout now.
    void UpdateCanvases();

    int systemOrder() const override;
    void OnFrameBegin() override;
    void OnAnimate() override;
    void OnRender() override;
    void OnReset() override;

private:
    UiSystem();
    void PlaceRoots();

    std::vector<Canvas*> canvases_;
    std::vector<GraphicRaycaster*> raycasters_;
    std::vector<Ref<Graphic>> fading_;
    std::vector<Canvas*> scratch_;
    bool busy_ = false;
};

}  // namespace engine
