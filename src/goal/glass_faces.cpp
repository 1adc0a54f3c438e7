/*
 * Moves a glass on to its next face as higher triggers report in. The first frame collects the
 * renderer, the score on the root object and the face pictures; FaceUpdate then uses them together
 * with the last index reached. That index only rises, so repeated or lower triggers change
 * nothing.
 */
#include "goal/glass_faces.h"

#include <algorithm>

#include "goal/goal_score.h"
#include "goal/goal_text_controller.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture_library.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_engine.h"

void GlassFaces::onFirstFrame() {
    _renderer.reset(getComponent<rv::MeshRenderer>());
    if (_renderer) _renderer->material();  // the glass's own copy from now on
    _goalScore.reset(transform().root()->object().getComponent<GoalScore>());
    // Pictures are stored in the order of their paths, since the trigger index picks them by
    // position.
    _faces.clear();
    for (const std::string& path : faces)
        _faces.push_back(rv::TextureLibrary::of(world()).get(path));
}

rv::Material* GlassFaces::mat() const {
    return _renderer ? &_renderer->material() : nullptr;
}

void GlassFaces::FaceUpdate(int index) {
    // After index 3, another 3 or a 2 is ignored. A jump from 1 to 4 passes but adds one point,
    // not three.
    if (previousIndex >= index) return;
    if (GoalScore* score = _goalScore.get()) {
        score->score += 1;
        rv::Audio::of(world()).play("step", 1.0f, GoalScore::StepPitch(score->score));
    }
    previousIndex = index;
    rv::TweenEngine& tweens = rv::TweenEngine::of(world());
    if (tweens.isTweening(&transform())) tweens.kill(&transform());
    rv::punchLocalScale(tweens, transform(), punchForce, duration, 10, 1.0f);
    if (rv::Material* m = mat()) {
        // A missing picture only logs a warning; the score, sound and punch have already happened.
        if (index >= 0 && index < static_cast<int>(_faces.size()) && _faces[index])
            m->setTexture("_MainTex", _faces[index]);
        else
            rv::Log::warning(displayName() + ": no face picture for trigger " +
                             std::to_string(index));
    }
    // The text level is one above the index, held to 0 through 4: index 2 shows level 3, index 7
    // shows level 4.
    if (GoalTextController* text = textController.get())
        text->Show(static_cast<GoalTextController::TextLevel>(std::clamp(index + 1, 0, 4)));
}
