#include "scene/OrloModelManager.h"

#include "platform/dispatch/NSTimer.h"

const std::shared_ptr<OrloModelManager>& OrloModelManager::shared()
{
    static const std::shared_ptr<OrloModelManager> manager = create();
    return manager;
}

std::shared_ptr<OrloModelManager> OrloModelManager::create()
{
    std::shared_ptr<OrloModelManager> manager(new OrloModelManager());
    manager->initData();
    manager->initTimer();
    return manager;
}

// The process's manager lives as long as the process and its tick never stops; a
// manager of a tool or a test takes its tick with it.
OrloModelManager::~OrloModelManager()
{
    if (m_timer)
        m_timer->invalidate();
}

void OrloModelManager::initData()
{
    m_objects.clear();
    for (auto& list : m_players)
        list = std::make_shared<const std::vector<PlayerRecord>>();
}
