#pragma once

namespace engine {
class Canvas;
class Transform;
}  // namespace engine

namespace app {

// A small panel of every common control (a title, a button with text, a filled bar, a radial
// timer, a text field, a toggle) on an overlay canvas with an event system, at the bottom of
// the screen. The demo scene shows it, and the UI's picture test draws it headless to check
// how the controls look. Its sprites are drawn here, so it needs no content but the font.
engine::Canvas* BuildUiShowcase(engine::Transform* parent = nullptr);

}  // namespace app
