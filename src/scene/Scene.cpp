#include "scene/Scene.h"

#include <algorithm>

#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreViewport.h>
#include <RTShaderSystem/OgreShaderGenerator.h>

namespace {

Ogre::RenderWindow* renderWindow()
{
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    return root ? root->getAutoCreatedWindow() : nullptr;
}

} // namespace

Scene::~Scene()
{
    destroyViewport();
}

void Scene::update(float, GameData*) {}

void Scene::createViewport(int zOrder, float left, float top, float width, float height)
{
    destroyViewport();
    Ogre::Camera* camera = getCamera();
    Ogre::RenderWindow* window = renderWindow();
    if (!camera || !window)
        return;
    viewport = window->addViewport(camera, zOrder, left, top, width, height);
    viewport->setBackgroundColour(Ogre::ColourValue(0.02f, 0.03f, 0.08f));
    viewport->setMaterialScheme(Ogre::RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME);
    camera->setAspectRatio(Ogre::Real(viewport->getActualWidth()) /
                           Ogre::Real(std::max(1, viewport->getActualHeight())));
}

void Scene::removeViewport()
{
    destroyViewport();
}

void Scene::destroyViewport()
{
    if (!viewport)
        return;
    if (Ogre::RenderWindow* window = renderWindow())
        window->removeViewport(viewport->getZOrder());
    viewport = nullptr;
}
