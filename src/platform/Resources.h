#pragma once
// The program's built-in resources (texts, stock data, pictures) live in a static library;
// they must be registered before the first read of a ":/" path.
void EnsureResources();
