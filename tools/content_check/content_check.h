#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/core/scene.h"

namespace tools {

// One finding of the content checker, with the kind of problem for the summary.
struct ContentProblem {
    std::string kind;  // "malformed", "unknown type", "bad field", "missing reference", ...
    engine::Error error;
};

// Loads every asset, template and scene under the content roots the way the game does and
// reports what would fail: malformed JSON, unknown types or fields, sprites, sounds and
// templates that do not exist, object paths that name nothing, and whatever extra rules the
// game registers (star thresholds, execution orders). Each file is checked in a fresh world.
class ContentChecker {
public:
    using Rule = std::function<void(const std::string& file, const std::string& kind, std::vector<ContentProblem>&)>;

    explicit ContentChecker(std::vector<std::string> roots);

    // Extra checks run on every file of a kind ("asset", "template", "scene", "timeline",
    // "animation") after it loaded.
    void AddRule(Rule rule) { rules_.push_back(std::move(rule)); }

    // Scenes are built by name through this loader (default: the plain scene files), so a
    // game that builds some scenes from data is checked the way it runs.
    void SetSceneLoader(engine::SceneManager::Loader loader) { sceneLoader_ = std::move(loader); }
    // A scene file that is only the base of others: checked through them, not on its own.
    void SkipScene(std::string name) { skippedScenes_.push_back(std::move(name)); }
    // Scenes with no file of their own, named once the content roots are set.
    void AddSceneList(std::function<std::vector<std::string>()> list) { sceneLists_.push_back(std::move(list)); }

    std::vector<ContentProblem> Run();
    int filesChecked() const { return files_; }

private:
    void CheckAsset(const std::string& file, std::vector<ContentProblem>& out);
    void CheckTemplate(const std::string& file, const std::string& resourcePath, std::vector<ContentProblem>& out);
    void CheckTimeline(const std::string& file, const std::string& resourcePath, std::vector<ContentProblem>& out);
    void CheckAnimation(const std::string& file, const std::string& resourcePath, std::vector<ContentProblem>& out);
    void CheckScene(const std::string& name, const std::string& label, std::vector<ContentProblem>& out);
    bool Skipped(const std::string& sceneName) const;
    void RunRules(const std::string& file, const std::string& kind, std::vector<ContentProblem>& out);

    std::vector<std::string> roots_;
    std::vector<Rule> rules_;
    engine::SceneManager::Loader sceneLoader_;
    std::vector<std::string> skippedScenes_;
    std::vector<std::function<std::vector<std::string>()>> sceneLists_;
    int files_ = 0;
};

// Sorts an error's reason into a kind for the summary.
std::string ClassifyProblem(const engine::Error& error);

}  // namespace tools
