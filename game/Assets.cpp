#include "Assets.h"

// TODO(assets): the catalogue.
void loadAssets() {}
