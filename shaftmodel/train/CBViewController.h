#pragma once

#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBPolygonLine.h"
#include "shaftmodel/train/CBViewControllerBase.h"

#include <QObject>
#include <QPointer>

class CBPolygon;
class CBTrain;

// Answers drawing code for whichever view is current: the train shown, its
// rotated copy and the polygon of the unrotated view are shared by all
// controllers, while each has its own view-rotated flag. The rotated copy
// is built on first request in the rotated view.
class CBViewController : public QObject, public CBViewControllerBase {
    Q_OBJECT
public:
    CBViewController();
    ~CBViewController() override;

    void Init() { }

    void SetTrain(CBTrain* train);
    // Drops the rotated copy when the view is rotated or force is set; the
    // next request builds it anew.
    void ReinitializeTrain(bool force);
    void SetPolygon(CBPolygon* polygon);
    CBTrain* GetTrain();
    CBPolygon* GetPolygon();
    // Carries the results over into the existing rotated copy again.
    void ReinitializeMeasurements();
    using CBViewControllerBase::ReinitializeMeasurements;

    long GetNumberOfElements() const;
    // The position of the same element in the view shown.
    long ConvertElementPos(long position) const;

    // Questions to the polygon of the view shown; the neutral answer
    // without one.
    bool IsCardanOffsetInUse();
    long GetStaticMachineIndex();
    bool IsCardanOffsetApplied(int index);
    CBPolygonLine* GetLineAt(long index);
    long GetNumberOfLines();
    bool GeneratePolygon(EResultType type);
    CBPolygonLine::SMaxMinValues GetMaxMinXYValues(long first, long last);

private:
    static void DeleteRotatedTrain();

    // Neither the train nor the polygon is owned: a deleted one reads as
    // none.
    static QPointer<CBTrain> s_pTrain;
    static CBTrain* s_pRotatedTrain;
    static QPointer<CBPolygon> s_pPolygon;
    // The rotated copy lives while any controller does, so that what one
    // controller handed out stays valid when another one ends.
    static int s_iInstances;
};
