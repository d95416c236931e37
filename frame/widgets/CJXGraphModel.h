#pragma once

#include <QList>
#include <QString>

// Points (x, y) with their running extremes, kept in a small file between
// visits of the screen that records them.
class CJXGraphModel {
public:
    CJXGraphModel();
    virtual ~CJXGraphModel();

    void Init();
    void RemoveAllPoints();
    void AddPoint(double& x, double& y);
    // False with both coordinates undefined outside 0 .. count - 1.
    bool GetPoint(int& index, double& x, double& y);
    int GetNumberOfPoints();
    double GetWidth();
    double GetHeight();
    void GetMinPoint(double& x, double& y);

    // False only when the file cannot be written.
    bool SaveModel(QString fileName);
    // True when a file of ours with five points or more replaced the points;
    // anything else leaves the model as it was.
    bool LoadModel(QString fileName);

    static const QString s_strFileGuardian;

private:
    QList<double> m_Xs;
    QList<double> m_Ys;
    double m_dMinX;
    double m_dMaxX;
    double m_dMinY;
    double m_dMaxY;
};
