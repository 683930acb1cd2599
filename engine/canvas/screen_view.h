#pragma once
// ScreenView: a screen layer that shows a 3D world of its own over the whole window. It owns an
// off-screen view ("View"), keeps it at the window's size, has it redrawn every frame and draws its
// picture across the layer. A scene placed under view() lives in the view's world, apart from the
// main world and its camera.
#include "engine/canvas/canvas_layer.h"

namespace engine {

class SubView;
class CanvasItem;

class ScreenView : public CanvasLayer {
public:
    static constexpr const char* VIEW_NAME = "View";
    static constexpr const char* PICTURE_NAME = "Picture";

    explicit ScreenView(std::string name = "ScreenView");
    const char* type_name() const override { return "ScreenView"; }

    // The view whose subtree is drawn; a scene attached under it gets the view's world.
    SubView* view() const { return view_.get(); }

protected:
    void on_enter_tree() override;
    void process(double delta) override;

private:
    void fit_to_window();

    WeakRef<SubView> view_;
};

}  // namespace engine
