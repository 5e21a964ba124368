#include "text/orvo_text_hooks.h"

namespace {
orvo_text_hooks default_hooks;
orvo_text_hooks *installed = &default_hooks;
} // namespace

orvo_text_hooks &text_hooks() { return *installed; }

void set_text_hooks(orvo_text_hooks *hooks) { installed = hooks ? hooks : &default_hooks; }
