#pragma once
// Small fixtures for scene tests: a component that records its moments, and a scene source
// whose scenes are made by code.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace rvtest {

/// Appends "<label>:<moment>" to a shared journal at each of its moments.
class Recorder : public rv::Component {
  public:
    std::vector<std::string>* journal = nullptr;
    std::string label;
    std::function<void(Recorder&)> onFrameDo;
    void note(const std::string& moment) {
        if (journal) journal->push_back(label + ":" + moment);
    }

  protected:
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onFirstFrame() override { note("first"); }
    void onFrame() override {
        note("frame");
        if (onFrameDo) onFrameDo(*this);
    }
    void onPhysicsStep() override { note("physics"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
};

/// A build list of scenes made by functions.
class CodeSceneSource : public rv::SceneSource {
  public:
    struct Entry {
        std::string name;
        std::function<void(rv::World&, rv::Scene&)> build;
    };
    std::vector<Entry> entries;
    int count() const override { return static_cast<int>(entries.size()); }
    std::string name(int i) const override { return entries[static_cast<size_t>(i)].name; }
    std::string path(int i) const override { return "Code/" + name(i); }
    void build(rv::World& w, rv::Scene& s, int i) override {
        if (entries[static_cast<size_t>(i)].build) entries[static_cast<size_t>(i)].build(w, s);
    }
};

inline void stepFrames(rv::World& w, int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i)
        w.step(dt);
}

}  // namespace rvtest
