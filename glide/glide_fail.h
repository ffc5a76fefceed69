// The one way a Glide program gives up: a short text on standard error, Glide
// shut down, exit status -1. Shared by the Glide start-up and the flush.
#pragma once

// Writes the text as given (no line end added), calls grGlideShutdown and ends
// the process through the ordinary exit, so the standard streams are flushed.
[[noreturn]] void backend_glide_fail(const char* text);
