#include "levelmodel/CBWFlamiroWork.h"

CBWFlamiroWork::CBWFlamiroWork(CBObject* parent, const char* name)
    : CBMeasurementWork(parent, name)
    , m_bTemplate(false)
{
    Init();
}

CBWFlamiroWork::~CBWFlamiroWork() = default;

void CBWFlamiroWork::Init()
{
    m_bTemplate = false;
    m_Parameters.m_MeasurementParameters.SetTemplate(false);
    connect(&m_Parameters, &CBObject::signalModified, this, &CBObject::slotModified);
    ClearState(false);
}

int CBWFlamiroWork::GetClassID() const
{
    return CLASS_ID;
}

void CBWFlamiroWork::SetModified()
{
    SetState(STATE_MODIFIED, false);
}
