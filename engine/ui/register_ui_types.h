#pragma once

namespace engine {

// Makes the UI components known by name to content (RectTransform, Canvas, CanvasScaler,
// CanvasGroup, GraphicRaycaster, Image, RawImage, Text, Mask, RectMask2D, Button, Toggle,
// ToggleGroup, Dropdown, InputField, ScrollRect, EventSystem, the layout groups,
// ContentSizeFitter, LayoutElement), registers the Font and Texture resource loaders and the
// UI methods authored event lists may call (Button.Press, Toggle.SetIsOn, ...), and joins the
// UI system to the frame. The app calls it once at start-up, after RegisterRenderTypes.
void RegisterUiTypes();

}  // namespace engine
