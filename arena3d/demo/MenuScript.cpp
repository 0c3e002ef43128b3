/*
 * Makes Play and Quit callable through the method registry; only Quit acts.
 */
#include "arena3d/demo/MenuScript.h"

#include "engine/device/application.h"

REGISTER_COMPONENT(MenuScript);
REGISTER_METHOD(MenuScript, Play);
REGISTER_METHOD(MenuScript, Quit);

void MenuScript::Play() {}

void MenuScript::Quit() { engine::Application::Quit(); }
