#pragma once

namespace engine {

class RectTransform;

// Runs the layout of a subtree: every size fitter and layout group, widths first and then
// heights (a text's height depends on the width it was given), parents before children. The
// UI runs it on every canvas before drawing; code that reads the result in the same frame
// (a list just filled) calls it itself.
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
};

}  // namespace engine
