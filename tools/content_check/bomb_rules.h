#pragma once
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace tools {

class ContentChecker;

// What the multicolour item, its lightning and the colour-mix boost need of their content:
// the multicolour item stays colourless once handed out and set up, and its Multicolor takes
// its hits (the first behaviour of the item); its bolt is a Lightning with a line of
// Lightning::kPoints additive points; the colour-mix effects load and carry their markers;
// and every event of the "ColorMix" controller names a method of ColorMix.
void AddBombContentRules(ContentChecker& checker);

// The single checks, for the file (template or animation) named by its resource path.
std::vector<engine::Error> CheckMulticolorTemplate(const std::string& resourcePath);
std::vector<engine::Error> CheckLightningTemplate(const std::string& resourcePath);
std::vector<engine::Error> CheckColorMixTemplate(const std::string& resourcePath);
std::vector<engine::Error> CheckColorMixController(const std::string& resourcePath);

}  // namespace tools
