#pragma once

// Lumivex, a small 2-D engine of coloured characters on a grid of cells: the
// whole public API in one include.

#include <lumivex/core/Clock.h>
#include <lumivex/core/DataPaths.h>
#include <lumivex/core/GameManager.h>
#include <lumivex/core/LogManager.h>
#include <lumivex/core/Manager.h>
#include <lumivex/core/TimeSource.h>
#include <lumivex/core/Version.h>
#include <lumivex/core/XdgFolders.h>
#include <lumivex/display/Alignment.h>
#include <lumivex/display/Color.h>
#include <lumivex/display/DisplayManager.h>
#include <lumivex/input/InputManager.h>
#include <lumivex/input/InputSource.h>
#include <lumivex/input/Key.h>
#include <lumivex/input/KeyNames.h>
#include <lumivex/resources/Animation.h>
#include <lumivex/resources/Frame.h>
#include <lumivex/resources/Music.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/resources/Sound.h>
#include <lumivex/resources/Sprite.h>
#include <lumivex/resources/SpriteFileParser.h>
#include <lumivex/world/Box.h>
#include <lumivex/world/Event.h>
#include <lumivex/world/EventCollision.h>
#include <lumivex/world/EventFocus.h>
#include <lumivex/world/EventKeyboard.h>
#include <lumivex/world/EventMouse.h>
#include <lumivex/world/EventOut.h>
#include <lumivex/world/EventStep.h>
#include <lumivex/world/Object.h>
#include <lumivex/world/ObjectList.h>
#include <lumivex/world/Solidness.h>
#include <lumivex/world/Vector.h>
#include <lumivex/world/WorldManager.h>
