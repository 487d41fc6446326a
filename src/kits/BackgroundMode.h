#pragma once
// How a dialog's background picture fills its client area.
enum BackgroundMode { Tile = 0, Stretch = 1, Center = 2 };  // any other value behaves as Tile
