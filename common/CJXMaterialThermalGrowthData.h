#pragma once

#include <QString>

#include <list>

// Expansion coefficient of a material over one temperature interval.
class CJXMaterialThermalGrowthRecord {
public:
    CJXMaterialThermalGrowthRecord();
    CJXMaterialThermalGrowthRecord(double lower, double upper, double coefficient);
    virtual ~CJXMaterialThermalGrowthRecord();

    double GetLowerTemperature() const { return m_dLower; }
    double GetUpperTemperature() const { return m_dUpper; }
    double GetCoefficient() const { return m_dCoefficient; }

    // By the middle of the interval.
    bool operator<(const CJXMaterialThermalGrowthRecord& other) const;

private:
    double m_dLower;
    double m_dUpper;
    double m_dCoefficient;
};

// A material's expansion table and the growth of a length between two
// temperatures. The units are the caller's; the growth is in the length's.
class CJXMaterialThermalGrowthData {
public:
    CJXMaterialThermalGrowthData();
    virtual ~CJXMaterialThermalGrowthData();

    QString m_strName;

    // Keeps the records in ascending order.
    void AddRecord(const CJXMaterialThermalGrowthRecord& record);

    // -999.666 without records.
    double CalculateThermalGrowth(double from, double to, double length) const;
    double CalculateUpwards(double from, double to, double length) const;
    double CalculateDownwards(double from, double to, double length) const;

    const std::list<CJXMaterialThermalGrowthRecord>& GetRecords() const { return m_Records; }

private:
    std::list<CJXMaterialThermalGrowthRecord> m_Records;
};
