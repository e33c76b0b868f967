// What the three diffuse-fraction blocks share: the model number and the inputs that the
// model reads, checked as the blocks' tie with the wiring, and the step around a block's
// correlation.
#ifndef VIREO_EM_DIFFUSE_FRACTION_H
#define VIREO_EM_DIFFUSE_FRACTION_H

#include "BlockView.h"

#include <algorithm>
#include <span>

namespace vireo::em {

struct FractionModels {
    // For each model number, how many inputs it reads: the two irradiances and those after.
    std::span<const int> inputsRead;
    // What an input from IN[2] on means to a model, for the message when it is not connected.
    const char* (*meaning)(int model, int input);
};

// The model slot: the model number plus 1, held within range.
int fractionSlot(const FractionModels& models, int model);
// The model's tie with the wiring: every input that the model reads but the model does not
// connect is a counted error; true when there is none.
bool fractionInputsConnected(block::BlockView& b, const FractionModels& models, int model);

// What input 3 is to a model, where it has a bound no value of that kind leaves: a ground
// reflectance, a sunset hour angle, a day of the year. The frame's input rules hold an
// input to one meaning; these blocks' models give it three.
struct ModelInput {
    const char* meaning;
    float low, high;
    const char* slip;  // what a value outside most likely is, completing "was it ...?"
};
// The model's input 3 before a step: the first value outside its bound is warned of, the
// others are counted in `counter` (IP[11]); the last call reports them (IP[12] reported).
void holdModelInput(block::BlockView& b, const ModelInput* input, int& counter);
void reportModelInput(block::BlockView& b, const ModelInput* input, int& counter, int& reported);

// The diffuse irradiance: 0 unless both irradiances are above 0, else the global one times
// the correlation's fraction at the clearness index, taken as at most 1.
template <class Fraction>
void stepFraction(block::BlockView& b, Fraction fraction) {
    const float global = b.in(0), extraterrestrial = b.in(1);
    if (!(global > 0.0f && extraterrestrial > 0.0f)) {
        b.out(0) = 0.0f;
        return;
    }
    b.out(0) = global * fraction(std::min(1.0f, global / extraterrestrial));
}

}  // namespace vireo::em

#endif
