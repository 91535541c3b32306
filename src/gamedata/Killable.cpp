#include "gamedata/Killable.h"

#include "core/XmlExchange.h"

Killable::~Killable() = default;

void Killable::setDead(bool value)
{
    dead = value;
}

void Killable::serializeDead(TiXmlElement* element, bool write)
{
    xmlExchangeBool(element, "dead", dead, write, false);
}
