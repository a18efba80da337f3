// How an estimated object asks the model layer, above the core, for a new
// model: without it MAKEMODEL says models are not available yet.
#pragma once

class nobject;

struct ModelMakerAccess {
    // A new unnamed model whose source is the text (owned by the caller);
    // null with the error pending.
    nobject* (*NewModelFromText)(const char* text) = nullptr;
};
void RegisterModelMakerAccess(const ModelMakerAccess& access);
const ModelMakerAccess& GetModelMakerAccess();
