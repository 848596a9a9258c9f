#pragma once
// How many pixels a browser page's canvas holds per CSS pixel: as many as the picture needs, not
// blindly as many as the screen has. A dense phone screen (three device pixels per CSS pixel and
// more) would otherwise make every frame fill three million pixels or more, which a phone's GPU and
// above all a software renderer pay for per pixel, while a game laid out for a picture of a given
// height (its UI's reference height) gains little past it: its shapes are smooth-edged vectors and
// its texts are rasterised at the canvas's own pixel size, so they stay sharp at any backing size and
// the browser's scaling to the screen softens them only slightly.
//
// The rule: enough canvas pixels for the game's area (ScreenArea, the portrait part of the canvas)
// to be `pictureHeight` pixels high; never more than the screen has (the device pixel ratio), and
// never fewer than one per CSS pixel unless the screen itself has fewer.

namespace eng {

// Canvas pixels per CSS pixel for a canvas of `cssWidth` x `cssHeight` CSS pixels on a screen of
// `devicePixelRatio` device pixels per CSS pixel. Sizes or a ratio that are not positive numbers
// give the ratio (or 1 when the ratio itself is unusable).
double backingScale(double cssWidth, double cssHeight, double devicePixelRatio, double pictureHeight);

}  // namespace eng
