#pragma once
// The preview's first open pays for loading its fonts and the text machinery, three times
// what a later open costs. WarmUpPreviewAfterFirstFrame() moves that cost out of the user's
// way: once the first window has drawn its first frame and the program has been idle a moment,
// it composes a hidden preview, draws it off screen and discards it. Nothing shows; the start
// itself costs the same.

// Call before the event loop runs.
void WarmUpPreviewAfterFirstFrame();

// The warm-up itself, at once.
void WarmUpPreview();
