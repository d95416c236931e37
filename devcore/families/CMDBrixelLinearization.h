#pragma once

// Converts Brixel detector coordinates into the system's coordinates and
// back: a fixed scale of 2 and a sign convention chosen by the coordinate
// mode. The undefined value -999.666 passes unchanged.
class CMDBrixelLinearization {
public:
    CMDBrixelLinearization();
    virtual ~CMDBrixelLinearization();

    void Init();

    // Always true.
    bool LinearizeX(double value, double& out);
    bool LinearizeY(double value, double& out);
    bool UnlinearizeX(double value, double& out);
    bool UnlinearizeY(double value, double& out);

    // Mode 1 negates X; every other mode negates Y. -999.666 stays.
    double GetTranslatedX(double value) const;
    double GetTranslatedY(double value) const;
    double GetUntranslatedX(double value) const;
    double GetUntranslatedY(double value) const;

private:
    int m_iCoordinateMode;
};
