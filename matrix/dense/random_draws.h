// The hook through which the dense core draws from a random generator. The
// generators belong to the distributions library above the matrix layer,
// which registers these functions at start-up; until then a draw is NA.
#pragma once

class RndGen;

struct RandomDrawAccess {
    // The next uniform deviate in [0, 1) of the generator's stream.
    double (*Uniform)(RndGen* generator) = nullptr;
    // A standard normal draw.
    double (*Normal)(RndGen* generator) = nullptr;
};
void RegisterRandomDrawAccess(const RandomDrawAccess& access);
const RandomDrawAccess& GetRandomDrawAccess();

// A draw through the registered functions; NA when none is registered.
double DrawUniform(RndGen* generator);
double DrawNormal(RndGen* generator);
