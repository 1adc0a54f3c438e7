/*
 * Plays the end of the level as a chain in which each step starts the next: MoveMeter slides the
 * meter in, its completion calls StartMeasure, whose sequence ends in StartConfetti, which
 * schedules PlayConfetti, which leads to EnableUI. Meanwhile onFrame slides the ground while
 * _moveGroundtimer lasts and watches for a tap. SkipToEnd cuts the chain: it kills the tweens and
 * pending calls, writes their end values itself and leaves opening the screen to onFrame. Both
 * routes share _callOnce, so the confetti plays once.
 */
#include "goal/goal_score.h"

#include <algorithm>
#include <cmath>

#include "camera/camera_switch.h"
#include "ground/touch_control.h"
#include "levelflow/level_progress.h"
#include "levelflow/ui_manager.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/render/particle_effect.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/tween/sequence.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_engine.h"

namespace {
// How far the ground is pulled each frame of the slide: to a spot this far left of each point.
constexpr float kGroundSlide = 20.0f;
// The arrow's climb per score step, and where it starts above its resting place.
constexpr float kArrowStep = 2.75f;
constexpr float kArrowLift = 2.0f;
constexpr float kBucketStep = 1.25f;
}  // namespace

float GoalScore::StepPitch(int step) {
    // Needs kMaxScore entries, since the clamp below lets i reach kMaxScore - 1.
    static constexpr int kSemitones[] = {0, 4, 7, 12};
    const int i = std::clamp(step, 1, kMaxScore) - 1;
    // Twelve semitones double the pitch: step 3 gives 2^(7/12), about 1.498, and step 4 gives 2.
    // Steps outside 1 to 4 take the nearest end.
    return std::exp2(static_cast<float>(kSemitones[i]) / 12.0f);
}

void GoalScore::onCreate() {
    // callLater asks for PlayConfetti and EnableUI by these names, so a rename has to change both
    // places.
    exposeMethod("MoveMeter", [this] { MoveMeter(); });
    exposeMethod("StartMeasure", [this] { StartMeasure(); });
    exposeMethod("StartConfetti", [this] { StartConfetti(); });
    exposeMethod("PlayConfetti", [this] { PlayConfetti(); });
    exposeMethod("EnableUI", [this] { EnableUI(); });
    exposeMethod("Test", [this] { Test(); });
    exposeMethod("SkipToEnd", [this] { SkipToEnd(); });
}

void GoalScore::onFirstFrame() {
    if (meter && meter->childCount() > 0) _arrow.reset(meter->child(0));
    if (bucket) _bucketOrigYPos = bucket->localPosition().y;
    if (_arrow) _arrowOrigYPos = _arrow->localPosition().y;
    if (rv::SceneObject* t = world().find("TouchControl"))
        _touch.reset(t->getComponent<TouchControl>());
    _cam.reset(CameraSwitch::Instance());
}

void GoalScore::onFrame() {
    // The confetti tests score == kMaxScore, which a score counted past the top would fail.
    if (score > kMaxScore) score = kMaxScore;
    const rv::Input& input = world().input();
    if (_moveGround && !_skipped && input.pointerDown() &&
        world().time().frameCount > _measureFrame)
        SkipToEnd();
    // The screen opens once the skipping tap is over, so that its release cannot land on a
    // button of the screen it opened.
    if (_uiAfterSkip && !input.pointerHeld() && !input.pointerDown()) {
        _uiAfterSkip = false;
        EnableUI();
    }
    if (_moveGround) {
        // The ground moves only while the timer is above zero; _moveGround stays true afterwards,
        // so a tap can still skip the rest.
        _moveGroundtimer -= world().time().deltaTime;
        if (_moveGroundtimer > 0) MoveGround();
    }
}

void GoalScore::MoveMeter() {
    // A repeated call keeps the frame on which measuring first began.
    if (!_moveGround) _measureFrame = world().time().frameCount;
    _moveGround = true;
    // From here the ground is the goal's to slide away: the player can no longer grab it.
    if (TouchControl* touch = _touch.get()) touch->BeginGroundSlide();
    if (triggers) triggers->object().setActive(false);
    if (!meter || !settings) {
        rv::Log::warning(displayName() + ": no meter or settings for the end of the level");
        return;
    }
    // The callback may run after this object is gone, so it carries a Ref and checks it instead of
    // capturing a bare this.
    rv::Ref<GoalScore> self(this);
    rv::TweenEngine& tweens = rv::TweenEngine::of(world());
    rv::Tween& slide = rv::tweenLocalPositionX(tweens, *meter, settings->initialMeterPositionX,
                                               settings->initialMeterMoveDuration);
    slide.setEase(tweens.defaultEase());
    slide.onComplete([self] {
        if (self) self->StartMeasure();
    });
}

void GoalScore::MoveGround() {
    TouchControl* touch = _touch.get();
    if (!touch) return;
    const int moved = std::min<int>(2, static_cast<int>(touch->allSplines.size()));
    for (int s = 0; s < moved; ++s) {
        // SetSplinePosition is given only a point index, so the spline is first made the active
        // one and its points collected. The index is left on the last spline moved.
        touch->activeSplineIndex = s;
        touch->CollectActiveSplinePoints();
        rv::Spline* spline = touch->allSplines[s];
        if (!spline) continue;
        const int count = spline->pointCount();
        for (int i = 0; i < count; ++i) {
            const rv::Vec3 p = spline->getPointPosition(i);
            touch->SetSplinePosition(i, rv::Vec2(p.x - kGroundSlide, p.y));
        }
    }
}

void GoalScore::StartMeasure() {
    if (!settings) return;
    const float s = static_cast<float>(score);
    // The time grows with the score, so a score of 3 takes three times arrowMoveDuration. A score
    // of 0 still gets half of it, because the arrow climbs by kArrowLift even then.
    const float d = (score != 0 ? s : 0.5f) * settings->arrowMoveDuration;
    rv::TweenEngine& tweens = rv::TweenEngine::of(world());
    rv::Sequence& seq = tweens.sequence();
    if (_arrow) seq.join(rv::tweenLocalPositionY(tweens, *_arrow, ArrowTargetY(), d));
    if (bucket) seq.join(rv::tweenLocalPositionY(tweens, *bucket, BucketTargetY(), d));
    seq.setDelay(settings->arrowMoveDelay);
    seq.setEase(settings->ease);
    rv::Ref<GoalScore> self(this);
    seq.onComplete([self] {
        if (self) self->StartConfetti();
    });
}

float GoalScore::ArrowTargetY() const {
    // With a resting Y of 1, score 3 gives 3 * 2.75 + (1 + 2) = 11.25.
    return static_cast<float>(score) * kArrowStep + (_arrowOrigYPos + kArrowLift);
}

float GoalScore::BucketTargetY() const {
    // A full score of 4 sinks the bucket by 4 * 1.25 = 5 units.
    return _bucketOrigYPos - static_cast<float>(score) * kBucketStep;
}

void GoalScore::SkipToEnd() {
    if (_skipped) return;
    _skipped = true;
    // A skip before measuring still needs MoveMeter to take the ground from the player and switch
    // the triggers off. The meter tween it starts is killed below.
    if (!_moveGround) MoveMeter();
    rv::TweenEngine& tweens = rv::TweenEngine::of(world());
    // Killed without completing, so that none of the sequence's later steps runs on its own.
    cancelCallsLater();
    auto setLocalY = [](rv::Transform& t, float y) {
        rv::Vec3 p = t.localPosition();
        p.y = y;
        t.setLocalPosition(p);
    };
    if (rv::Transform* m = meter.get()) {
        tweens.kill(m);
        if (settings) {
            rv::Vec3 p = m->localPosition();
            p.x = settings->initialMeterPositionX;
            m->setLocalPosition(p);
        }
    }
    // The arrow and bucket land on the same targets StartMeasure tweens to, so a skipped end
    // matches a played one.
    if (rv::Transform* arrow = _arrow.get()) {
        tweens.kill(arrow);
        setLocalY(*arrow, ArrowTargetY());
    }
    if (rv::Transform* b = bucket.get()) {
        tweens.kill(b);
        setLocalY(*b, BucketTargetY());
    }
    // The ground's slide runs out at once, frame by frame as it would have.
    const float dt = world().time().deltaTime > 0 ? world().time().deltaTime : 1.0f / 60.0f;
    while (_moveGroundtimer > 0) {
        _moveGroundtimer -= dt;
        if (_moveGroundtimer > 0) MoveGround();
    }
    // The confetti may already have played before the tap, in which case _callOnce is set and it
    // is not repeated.
    if (score == kMaxScore && !_callOnce) {
        _callOnce = true;
        if (confetti0) confetti0->play();
        if (confetti1) confetti1->play();
        rv::Audio::of(world()).play("confetti");
    }
    _uiAfterSkip = true;
}

void GoalScore::StartConfetti() {
    callLater("PlayConfetti", settings ? settings->confettiDelay : 0.0f);
}

void GoalScore::PlayConfetti() {
    if (score == kMaxScore && !_callOnce) {
        _callOnce = true;
        if (confetti0) confetti0->play();
        if (confetti1) confetti1->play();
        rv::Audio::of(world()).play("confetti");
        callLater("EnableUI", settings ? settings->UIDelay : 0.0f);
    } else {
        // A score below the top has no confetti to wait for, so the screen opens without UIDelay.
        EnableUI();
    }
}

void GoalScore::EnableUI() {
    if (!_uiManager) _uiManager.reset(UIManager::Instance());
    if (UIManager* ui = _uiManager.get()) {
        const int level = world().scenes().activeBuildIndex();
        // Read before Record takes this score, so that the last argument of ShowLevelResult can
        // tell a raised best from an unchanged one.
        const int before = LevelProgress::Best(world(), level);
        const int best = LevelProgress::Record(world(), level, score);
        ui->ShowLevelResult(score, best, best > before);
    } else {
        rv::Log::warning(displayName() + ": no level-complete screen to open");
    }
}

void GoalScore::Test() {
    // Looks the switch up again when _cam is not set, as before the first frame.
    CameraSwitch* cam = _cam ? _cam.get() : CameraSwitch::Instance();
    if (cam && cam->_endCam && !cam->_endCam->object().activeSelf())
        cam->_endCam->object().setActive(true);
    MoveMeter();
}
