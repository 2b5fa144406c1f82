#include "tDataType.h"

TDataType::TDataType(const std::string& name)
{
	setType(name);
}

TDataType::~TDataType() = default;

void TDataType::registerNew(TDataEntry* p)
{
	p->setHostType(getType());
	p->setComp(getName());
}

void TDataType::setType(const std::string& name)
{
	typeEntry = std::make_unique<TDataEntry>(name);
}

TDataInterval* TDataType::getFacet()
{
	facets.push_back(std::make_unique<TDataInterval>());
	return facets.back().get();
}

TDataEntry* TDataType::getExpr()
{
	if (isLocked())
		return nullptr;
	exprs.push_back(std::make_unique<TDataEntry>("expr"));
	return registerElem(exprs.back().get());
}
