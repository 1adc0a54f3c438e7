#include "platform/tween/tweens.h"

#include <algorithm>

#include "platform/base/assert.h"

namespace rv {

Tweens::Tweens() = default;
Tweens::~Tweens() = default;

Sequence& Tweens::sequence() {
    auto s = std::make_unique<Sequence>();
    Sequence& made = add(std::move(s), nullptr, nullptr);
    made.setEase(Ease::Linear);
    return made;
}

void Tweens::keep(std::unique_ptr<Tween> tween) {
    // While the list is being walked, new tweens wait aside so the walk sees a list of fixed
    // length.
    (busy_ > 0 ? made_ : active_).push_back(std::move(tween));
}

void Tweens::takeInMade() {
    for (auto& t : made_)
        if (t) active_.push_back(std::move(t));
    made_.clear();
}

std::unique_ptr<Tween> Tweens::adopt(Tween& tween) {
    for (auto* list : {&active_, &made_}) {
        for (size_t i = list->size(); i-- > 0;) {
            if ((*list)[i].get() != &tween) continue;
            std::unique_ptr<Tween> taken = std::move((*list)[i]);
            // While the list is being walked the slot stays, empty, until the walk is over.
            if (busy_ == 0) list->erase(list->begin() + static_cast<long>(i));
            return taken;
        }
    }
    return nullptr;
}

void Tweens::update(float seconds, float realSeconds) {
    // From inside its own walk (a tween's callback), the lists would change under the walk and
    // the tween being played could be freed while it runs.
    RV_ASSERT(busy_ == 0, "the tweens updated from inside their own update");
    takeInMade();
    ++busy_;
    for (size_t i = 0; i < active_.size(); ++i) {
        Tween* t = active_[i].get();
        if (!t || !t->isActive()) continue;
        if (!t->targetsAlive()) {
            t->state_ = Tween::State::Killed;
            continue;
        }
        if (t->paused_) continue;
        t->seek(t->position_ + (t->unscaled_ ? realSeconds : seconds));
    }
    --busy_;
    removeEnded();
    takeInMade();
}

void Tweens::removeEnded() {
    std::erase_if(active_, [](const std::unique_ptr<Tween>& t) { return !t || !t->isActive(); });
}

template <class F>
void Tweens::forEachLive(const F& f) const {
    // By index over the lengths at the start: callbacks run from here (completing kills) may
    // make tweens, which then wait in made_.
    ++busy_;
    for (const auto* list : {&active_, &made_}) {
        const size_t n = list->size();
        for (size_t i = 0; i < n; ++i) {
            Tween* t = (*list)[i].get();
            if (t && t->isActive() && t->targetsAlive()) f(*t);
        }
    }
    --busy_;
}

template <class Match>
int Tweens::killWhere(const Match& match, bool complete) {
    // Tweens ended here are removed at the next update, so references held by callers (and
    // this loop) stay valid.
    int killed = 0;
    forEachLive([&](Tween& t) {
        if (match(t)) {
            t.kill(complete);
            ++killed;
        } else if (auto* s = dynamic_cast<Sequence*>(&t)) {
            const int n = s->killParts(match, complete);
            if (n > 0 && !s->hasLiveTweens()) s->kill();
            killed += n;
        }
    });
    return killed;
}

void Tweens::endPunches(const void* target, std::string_view property) {
    if (!target) return;
    killWhere(
        [target, property](const Tween& t) {
            const auto* punch = dynamic_cast<const PunchedProperty*>(&t);
            return punch && t.target() == target && punch->property() == property;
        },
        false);
}

bool Tweens::isTweening(const void* target) const {
    if (!target) return false;
    bool found = false;
    forEachLive([&](const Tween& t) { found = found || t.involves(target); });
    return found;
}

int Tweens::kill(const void* target, bool complete) {
    if (!target) return 0;
    return killWhere([target](const Tween& t) { return t.target() == target; }, complete);
}

int Tweens::pause(const void* target) {
    int n = 0;
    if (target)
        forEachLive([&](Tween& t) {
            if (t.involves(target)) {
                t.pause();
                ++n;
            }
        });
    return n;
}

int Tweens::resume(const void* target) {
    int n = 0;
    if (target)
        forEachLive([&](Tween& t) {
            if (t.involves(target)) {
                t.resume();
                ++n;
            }
        });
    return n;
}

bool Tweens::isTweeningById(const TweenId& id) const {
    if (id.empty()) return false;
    bool found = false;
    forEachLive([&](const Tween& t) { found = found || t.carriesId(id); });
    return found;
}

int Tweens::killById(const TweenId& id, bool complete) {
    if (id.empty()) return 0;
    return killWhere([&id](const Tween& t) { return t.id() == id; }, complete);
}

int Tweens::pauseById(const TweenId& id) {
    int n = 0;
    if (!id.empty())
        forEachLive([&](Tween& t) {
            if (t.carriesId(id)) {
                t.pause();
                ++n;
            }
        });
    return n;
}

int Tweens::resumeById(const TweenId& id) {
    int n = 0;
    if (!id.empty())
        forEachLive([&](Tween& t) {
            if (t.carriesId(id)) {
                t.resume();
                ++n;
            }
        });
    return n;
}

int Tweens::killAll(bool complete) {
    return killWhere([](const Tween&) { return true; }, complete);
}

void Tweens::pauseAll() {
    forEachLive([](Tween& t) { t.pause(); });
}

void Tweens::resumeAll() {
    forEachLive([](Tween& t) { t.resume(); });
}

int Tweens::activeCount() const {
    int n = 0;
    forEachLive([&](const Tween&) { ++n; });
    return n;
}

}  // namespace rv
