#pragma once

namespace engine::system_order {

// Where each engine system runs among the others at the frame points it shares with them
// (EngineSystem::systemOrder; lower first). The numbers only compare within one point, but
// they live in one table so the order of the whole frame reads in one place:
//
//   step 1  frame begin   input, then service reports, then audio clocks, then canvas sizes
//   step 3  fixed step    physics
//   step 6  animation     animators and tweens, then UI colour fades, then particles
//   step 9  render        bodies' drawn poses, then UI layout and canvas registration, then
//                         drawing, then the bodies' step poses back
//   step 10 end of frame  screen captures, then the settings save
//
// Input comes first: everything else that runs in the frame, service reports included, reads
// the frame's input as already fixed. Canvases are laid out before the render system draws
// them, and settings are saved after everything that can change them in the frame.
inline constexpr int kInput = -200;
inline constexpr int kDeferredReports = -100;
inline constexpr int kPhysics = 0;
inline constexpr int kAnimation = 10;
inline constexpr int kAudioClock = 20;
inline constexpr int kUi = 50;
inline constexpr int kRender = 100;
inline constexpr int kBodyStepPoses = 110;
inline constexpr int kSettingsSave = 1000;

}  // namespace engine::system_order
