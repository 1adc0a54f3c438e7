#include "platform/fluid/pair_sweeps.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rv::fluid {

namespace {

float multiplier(float density, float gx, float gy, float grad2, float softness) {
    // Only compression pushes: an open surface is not pulled together.
    const float c = std::max(density - 1.0f, 0.0f);
    return -c / (grad2 + gx * gx + gy * gy + softness);
}

#if defined(__SSE2__)
// The x and y of the four slots idx[0..3], one lane each.
inline void gather(const Vec2* p, const int* idx, __m128& x, __m128& y) {
    const __m128 zero = _mm_setzero_ps();
    const __m128 a = _mm_loadh_pi(_mm_loadl_pi(zero, reinterpret_cast<const __m64*>(p + idx[0])),
                                  reinterpret_cast<const __m64*>(p + idx[1]));
    const __m128 b = _mm_loadh_pi(_mm_loadl_pi(zero, reinterpret_cast<const __m64*>(p + idx[2])),
                                  reinterpret_cast<const __m64*>(p + idx[3]));
    x = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
    y = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
}

inline __m128 gather(const float* f, const int* idx) {
    return _mm_set_ps(f[idx[3]], f[idx[2]], f[idx[1]], f[idx[0]]);
}

// Adds (x, y) lane k to v[idx[k]] (`sign` +1) or takes it away (-1); x and y one lane a pair.
template <int sign>
inline void scatter(Vec2* v, const int* idx, __m128 x, __m128 y) {
    const __m128 zero = _mm_setzero_ps();
    const __m128 xy01 = _mm_unpacklo_ps(x, y), xy23 = _mm_unpackhi_ps(x, y);
    auto add = [](__m128 a, __m128 b) { return sign > 0 ? _mm_add_ps(a, b) : _mm_sub_ps(a, b); };
    auto* p0 = reinterpret_cast<__m64*>(v + idx[0]);
    _mm_storel_pi(p0, add(_mm_loadl_pi(zero, p0), xy01));
    auto* p1 = reinterpret_cast<__m64*>(v + idx[1]);
    _mm_storeh_pi(p1, add(_mm_loadh_pi(zero, p1), xy01));
    auto* p2 = reinterpret_cast<__m64*>(v + idx[2]);
    _mm_storel_pi(p2, add(_mm_loadl_pi(zero, p2), xy23));
    auto* p3 = reinterpret_cast<__m64*>(v + idx[3]);
    _mm_storeh_pi(p3, add(_mm_loadh_pi(zero, p3), xy23));
}

inline void addTo(SlotSums& s, __m128 q) {
    _mm_store_ps(s.v, _mm_add_ps(_mm_load_ps(s.v), q));
}

// The pairs a share (or the whole sweep) runs over, in blocks of four where the vector loops
// are built: from the block that holds its first pair to the end of its last one.
struct PairSpan {
    int begin, end;
};
PairSpan blocksOf(int begin, int end) {
    return {begin & ~3, (end + 3) & ~3};
}

// Which slots of the block of four pairs at m are the share's: bit l for the first slot of
// pair l, bit 4 + l for its second.
inline int shareLanes(const PairShare& share, const int* first, const int* second, int m) {
    const __m128i base = _mm_set1_epi32(share.slotBegin);
    const __m128i span = _mm_set1_epi32(share.slotEnd - share.slotBegin);
    const __m128i below = _mm_set1_epi32(-1);
    auto in = [&](const int* idx) {
        const __m128i d =
            _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(idx)), base);
        return _mm_movemask_ps(
            _mm_castsi128_ps(_mm_and_si128(_mm_cmpgt_epi32(span, d), _mm_cmpgt_epi32(d, below))));
    };
    return in(first + m) | in(second + m) << 4;
}
constexpr int kAllLanes = 0xff;

// Adds (x, y) lane l to v[ia[l]] and takes it from v[ib[l]], for the lanes `shareLanes` gives
// (bit l: ia[l], bit 4 + l: ib[l]), in the order scatter<1> then scatter<-1> take them.
inline void scatterPairs(Vec2* v, const int* ia, const int* ib, __m128 x, __m128 y, int lanes) {
    if (lanes == kAllLanes) {
        scatter<1>(v, ia, x, y);
        scatter<-1>(v, ib, x, y);
        return;
    }
    alignas(16) float xs[4], ys[4];
    _mm_store_ps(xs, x);
    _mm_store_ps(ys, y);
    for (int l = 0; l < 4; ++l)
        if (lanes & (1 << l)) v[ia[l]] += Vec2(xs[l], ys[l]);
    for (int l = 0; l < 4; ++l)
        if (lanes & (16 << l)) v[ib[l]] -= Vec2(xs[l], ys[l]);
}

// Four slots' multipliers from their sums, one slot a lane: the kernel sum w, the gradient
// (gx, gy) and the squared gradients g2.
inline __m128 multiplierLanes(__m128 w, __m128 gx, __m128 gy, __m128 g2, __m128 self, __m128 soft) {
    const __m128 zero = _mm_setzero_ps();
    const __m128 c = _mm_max_ps(_mm_sub_ps(_mm_add_ps(w, self), _mm_set1_ps(1.0f)), zero);
    const __m128 denom =
        _mm_add_ps(_mm_add_ps(g2, soft), _mm_add_ps(_mm_mul_ps(gx, gx), _mm_mul_ps(gy, gy)));
    return _mm_div_ps(_mm_sub_ps(zero, c), denom);
}
#endif

// Each sweep's scatter is written once, for the whole sweep (Share false: every slot, no tests)
// and for a share (true: only the share's slots take what the pairs give, and only the share's
// own pairs keep their values for later sweeps). The adds a slot takes, and their order, are the
// same in both.

template <bool Share>
void multiplierScatter(const DensitySweeps& d, const PairShare& share) {
    const SmoothingRadius k = d.kernel;
    const float invR0 = d.invRest, closeK = d.closeScale, closeN = d.closeNorm;
    const int* first = d.pairs.first;
    const int* second = d.pairs.second;
    const Vec2* p = d.pos;
    SlotSums* acc = d.sums;
    float* gxOut = d.gradX;
    float* gyOut = d.gradY;
    float* cl = d.close;
#if defined(__SSE2__)
    if (!d.plainLoops) {
        const __m128 h2 = _mm_set1_ps(k.h2), h = _mm_set1_ps(k.h), zero = _mm_setzero_ps();
        const __m128 wScale = _mm_set1_ps(k.poly6Factor * invR0);
        const __m128 gScale = _mm_set1_ps(k.spikyGradFactor * invR0);
        const __m128 tiny = _mm_set1_ps(1e-12f), one = _mm_set1_ps(1.0f);
        const __m128 cN = _mm_set1_ps(closeN), cK = _mm_set1_ps(-closeK);
        // The second slot's gradient points the other way.
        const __m128 flip = _mm_castsi128_ps(_mm_set_epi32(0, int(0x80000000), int(0x80000000), 0));
        const PairSpan blocks = blocksOf(share.pairBegin, share.pairEnd);
        // A block is kept by the share its first pair belongs to.
        const int keepFrom = (share.ownBegin + 3) & ~3;
        for (int m = blocks.begin; m < blocks.end; m += 4) {
            const int* ia = first + m;
            const int* ib = second + m;
            const int lanes = Share ? shareLanes(share, first, second, m) : kAllLanes;
            if (lanes == 0) continue;
            __m128 xa, ya, xb, yb;
            gather(p, ia, xa, ya);
            gather(p, ib, xb, yb);
            const __m128 dx = _mm_sub_ps(xa, xb), dy = _mm_sub_ps(ya, yb);
            const __m128 r2 = _mm_max_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), tiny);
            // An exact square root and division, not the processor's estimate: the estimate
            // differs between processor makers, and a level must play out the same everywhere.
            const __m128 r = _mm_sqrt_ps(r2);
            const __m128 invR = _mm_div_ps(one, r);
            const __m128 a = _mm_max_ps(_mm_sub_ps(h2, r2), zero);
            const __m128 w = _mm_mul_ps(wScale, _mm_mul_ps(_mm_mul_ps(a, a), a));
            const __m128 dd = _mm_max_ps(_mm_sub_ps(h, r), zero);
            const __m128 g = _mm_mul_ps(_mm_mul_ps(gScale, _mm_mul_ps(dd, dd)), invR);
            const __m128 c = _mm_mul_ps(w, cN);
            const __m128 c2 = _mm_mul_ps(c, c);
            // One row per pair: (W, gradient x, gradient y, squared gradient).
            __m128 q0 = w, q1 = _mm_mul_ps(dx, g), q2 = _mm_mul_ps(dy, g),
                   q3 = _mm_mul_ps(_mm_mul_ps(g, g), r2);
            if (!Share || (m >= keepFrom && m < blocks.end)) {
                _mm_storeu_ps(gxOut + m, q1);
                _mm_storeu_ps(gyOut + m, q2);
                _mm_storeu_ps(cl + m, _mm_mul_ps(cK, _mm_mul_ps(c2, c2)));
            }
            _MM_TRANSPOSE4_PS(q0, q1, q2, q3);
            if (lanes == kAllLanes) {
                addTo(acc[ia[0]], q0);
                addTo(acc[ib[0]], _mm_xor_ps(q0, flip));
                addTo(acc[ia[1]], q1);
                addTo(acc[ib[1]], _mm_xor_ps(q1, flip));
                addTo(acc[ia[2]], q2);
                addTo(acc[ib[2]], _mm_xor_ps(q2, flip));
                addTo(acc[ia[3]], q3);
                addTo(acc[ib[3]], _mm_xor_ps(q3, flip));
            } else {
                const __m128 rows[4] = {q0, q1, q2, q3};
                for (int l = 0; l < 4; ++l) {
                    if (lanes & (1 << l)) addTo(acc[ia[l]], rows[l]);
                    if (lanes & (16 << l)) addTo(acc[ib[l]], _mm_xor_ps(rows[l], flip));
                }
            }
        }
        return;
    }
#endif
    for (int m = share.pairBegin; m < share.pairEnd; ++m) {
        const int i = first[m], j = second[m];
        if (Share && !share.contains(i) && !share.contains(j)) continue;
        const float dx = p[i].x - p[j].x, dy = p[i].y - p[j].y;
        const float q = dx * dx + dy * dy;
        const float r2 = q > 1e-12f ? q : 1e-12f;
        const float invR = inverseSqrt(r2);
        const float w = poly6(r2, k) * invR0;
        const float g = spikySlope(r2 * invR, k) * invR0 * invR;
        const float c = w * closeN;
        if (!Share || m >= share.ownBegin) {
            gxOut[m] = dx * g;
            gyOut[m] = dy * g;
            cl[m] = -closeK * (c * c) * (c * c);
        }
        const float g2 = g * g * r2;
        if (!Share || share.contains(i)) {
            float* si = acc[i].v;
            si[0] += w;
            si[1] += dx * g;
            si[2] += dy * g;
            si[3] += g2;
        }
        if (!Share || share.contains(j)) {
            float* sj = acc[j].v;
            sj[0] += w;
            sj[1] -= dx * g;
            sj[2] -= dy * g;
            sj[3] += g2;
        }
    }
}

template <bool Share>
void correctionScatter(const DensitySweeps& d, const PairShare& share) {
    const int* first = d.pairs.first;
    const int* second = d.pairs.second;
    const float* lam = d.lambda;
    const float* gx = d.gradX;
    const float* gy = d.gradY;
    const float* cl = d.close;
    Vec2* dp = d.delta;
#if defined(__SSE2__)
    if (!d.plainLoops) {
        const PairSpan blocks = blocksOf(share.pairBegin, share.pairEnd);
        for (int m = blocks.begin; m < blocks.end; m += 4) {
            const int* ia = first + m;
            const int* ib = second + m;
            const int lanes = Share ? shareLanes(share, first, second, m) : kAllLanes;
            if (lanes == 0) continue;
            const __m128 f =
                _mm_add_ps(_mm_add_ps(gather(lam, ia), gather(lam, ib)), _mm_loadu_ps(cl + m));
            const __m128 fx = _mm_mul_ps(f, _mm_loadu_ps(gx + m));
            const __m128 fy = _mm_mul_ps(f, _mm_loadu_ps(gy + m));
            scatterPairs(dp, ia, ib, fx, fy, lanes);
        }
        return;
    }
#endif
    for (int m = share.pairBegin; m < share.pairEnd; ++m) {
        const int i = first[m], j = second[m];
        if (Share && !share.contains(i) && !share.contains(j)) continue;
        const float f = lam[i] + lam[j] + cl[m];
        const Vec2 d2(f * gx[m], f * gy[m]);
        if (!Share || share.contains(i)) dp[i] += d2;
        if (!Share || share.contains(j)) dp[j] -= d2;
    }
}

template <bool Share>
void viscosityScatter(const ViscositySweep& s, const PairShare& share) {
    const SmoothingRadius k = s.kernel;
    const int* first = s.pairs.first;
    const int* second = s.pairs.second;
    const Vec2* p = s.pos;
    const Vec2* v = s.vel;
    Vec2* dv = s.change;
#if defined(__SSE2__)
    if (!s.plainLoops) {
        const __m128 h2 = _mm_set1_ps(k.h2), zero = _mm_setzero_ps();
        const __m128 wScale = _mm_set1_ps(k.poly6Factor);
        const PairSpan blocks = blocksOf(share.pairBegin, share.pairEnd);
        for (int m = blocks.begin; m < blocks.end; m += 4) {
            const int* ia = first + m;
            const int* ib = second + m;
            const int lanes = Share ? shareLanes(share, first, second, m) : kAllLanes;
            if (lanes == 0) continue;
            __m128 xa, ya, xb, yb, vxa, vya, vxb, vyb;
            gather(p, ia, xa, ya);
            gather(p, ib, xb, yb);
            gather(v, ia, vxa, vya);
            gather(v, ib, vxb, vyb);
            const __m128 dx = _mm_sub_ps(xa, xb), dy = _mm_sub_ps(ya, yb);
            const __m128 r2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
            const __m128 a = _mm_max_ps(_mm_sub_ps(h2, r2), zero);
            const __m128 w = _mm_mul_ps(wScale, _mm_mul_ps(_mm_mul_ps(a, a), a));
            // What the first slot takes from the second; the second takes the opposite.
            const __m128 cx = _mm_mul_ps(_mm_sub_ps(vxb, vxa), w);
            const __m128 cy = _mm_mul_ps(_mm_sub_ps(vyb, vya), w);
            scatterPairs(dv, ia, ib, cx, cy, lanes);
        }
        return;
    }
#endif
    for (int m = share.pairBegin; m < share.pairEnd; ++m) {
        const int i = first[m], j = second[m];
        if (Share && !share.contains(i) && !share.contains(j)) continue;
        const Vec2 d = p[i] - p[j];
        const Vec2 c = (v[j] - v[i]) * poly6(d.x * d.x + d.y * d.y, k);
        if (!Share || share.contains(i)) dv[i] += c;
        if (!Share || share.contains(j)) dv[j] -= c;
    }
}

// The whole sweep as one share: every slot, every pair.
PairShare wholeSweep(const PairLists& pairs) {
    return {0, pairs.slots + 2, 0, 0, pairs.pairs};
}

}  // namespace

void DensitySweeps::multipliers() const {
    multiplierScatter<false>(*this, wholeSweep(pairs));
    multipliersFromSums(0, pairs.slots);
}

void DensitySweeps::scatterMultipliers(const PairShare& share) const {
    multiplierScatter<true>(*this, share);
}

void DensitySweeps::multipliersFromSums(int begin, int end) const {
    const float self = poly6(0.0f, kernel) * invRest, soft = softness;
    SlotSums* acc = sums;
    int i = begin;
#if defined(__SSE2__)
    if (!plainLoops) {
        // Four slots at a time: their sums as columns, then the multipliers side by side.
        const __m128 zero = _mm_setzero_ps();
        const __m128 selfV = _mm_set1_ps(self), softV = _mm_set1_ps(soft);
        for (; i + 4 <= end; i += 4) {
            __m128 s0 = _mm_load_ps(acc[i].v), s1 = _mm_load_ps(acc[i + 1].v),
                   s2 = _mm_load_ps(acc[i + 2].v), s3 = _mm_load_ps(acc[i + 3].v);
            for (int j = 0; j < 4; ++j)
                _mm_store_ps(acc[i + j].v, zero);
            _MM_TRANSPOSE4_PS(s0, s1, s2, s3);
            _mm_storeu_ps(lambda + i, multiplierLanes(s0, s1, s2, s3, selfV, softV));
        }
    }
#endif
    for (; i < end; ++i) {
        float* s = acc[i].v;
        lambda[i] = multiplier(self + s[0], s[1], s[2], s[3], soft);
        s[0] = s[1] = s[2] = s[3] = 0;
    }
}

void DensitySweeps::multipliersOfSlots(int begin, int end) const {
    // The whole pass takes the slots four at a time from slot 0 and the last few one by one.
    // A range takes the same steps: a block of four it shares with the next range's slots with
    // the other lanes at zero and their results dropped, so that nothing of theirs is touched.
    const int slots = pairs.slots;
    end = std::min(end, slots);
    if (begin >= end) return;
#if defined(__SSE2__)
    if (!plainLoops) {
        const int whole = slots & ~3;  // the slots the whole pass takes four at a time
        const int a = begin, b = std::min(end, whole);
        if (a < b) {
            const int a4 = (a + 3) & ~3, b4 = b & ~3;
            if (a4 < b4) multipliersFromSums(a4, b4);
            if (a4 > b4) {
                blockOfFour(b4, a, b);
            } else {
                if (a < a4) blockOfFour(a4 - 4, a, a4);
                if (b4 < b) blockOfFour(b4, b4, b);
            }
        }
        if (end > whole) multipliersFromSums(std::max(begin, whole), end);
        return;
    }
#endif
    multipliersFromSums(begin, end);
}

void DensitySweeps::blockOfFour(int block, int begin, int end) const {
#if defined(__SSE2__)
    // As multipliersFromSums's vector loop, for the lanes [begin, end) of the block at `block`.
    const __m128 zero = _mm_setzero_ps();
    const __m128 selfV = _mm_set1_ps(poly6(0.0f, kernel) * invRest);
    const __m128 softV = _mm_set1_ps(softness);
    __m128 q[4];
    for (int j = 0; j < 4; ++j) {
        const int i = block + j;
        q[j] = zero;
        if (i >= begin && i < end) {
            q[j] = _mm_load_ps(sums[i].v);
            _mm_store_ps(sums[i].v, zero);
        }
    }
    _MM_TRANSPOSE4_PS(q[0], q[1], q[2], q[3]);
    alignas(16) float out[4];
    _mm_store_ps(out, multiplierLanes(q[0], q[1], q[2], q[3], selfV, softV));
    for (int j = 0; j < 4; ++j)
        if (block + j >= begin && block + j < end) lambda[block + j] = out[j];
#else
    multipliersFromSums(begin, end);
    (void)block;
#endif
}

void DensitySweeps::corrections() const {
    correctionScatter<false>(*this, wholeSweep(pairs));
    moveByDeltas(0, pairs.slots);
}

void DensitySweeps::scatterCorrections(const PairShare& share) const {
    correctionScatter<true>(*this, share);
}

void DensitySweeps::moveByDeltas(int begin, int end) const {
    Vec2* p = pos;
    Vec2* dp = delta;
    for (int i = begin; i < end; ++i) {
        p[i] += dp[i];
        dp[i] = Vec2(0.0f);
    }
}

void ViscositySweep::apply() const {
    viscosityScatter<false>(*this, wholeSweep(pairs));
    changeVelocities(0, pairs.slots);
}

void ViscositySweep::scatterChanges(const PairShare& share) const {
    viscosityScatter<true>(*this, share);
}

void ViscositySweep::changeVelocities(int begin, int end) const {
    const float s = scale;
    Vec2* v = vel;
    Vec2* dv = change;
    for (int i = begin; i < end; ++i) {
        v[i] += dv[i] * s;
        dv[i] = Vec2(0.0f);
    }
}

}  // namespace rv::fluid
