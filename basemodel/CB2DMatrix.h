#pragma once

#include <QString>
#include <QVector>

// A dense matrix of doubles for the model's small linear systems. The empty
// (0 x 0) matrix is what the operations return when they cannot be done.
class CB2DMatrix {
public:
    // Every cell starts as NaN until it is written.
    CB2DMatrix(unsigned int rows, unsigned int columns);
    CB2DMatrix(const CB2DMatrix& other) = default;
    CB2DMatrix& operator=(const CB2DMatrix& other) = default;
    virtual ~CB2DMatrix() = default;

    // An index outside the matrix is fatal.
    double operator()(unsigned int row, unsigned int column) const;
    double& operator()(unsigned int row, unsigned int column);
    double GetAt(unsigned int row, unsigned int column) const;
    double& GetAt(unsigned int row, unsigned int column);

    unsigned int GetNumberOfRows() const { return m_nRows; }
    unsigned int GetNumberOfColumns() const { return m_nColumns; }
    bool IsEmptyMatrix() const { return m_nRows == 0 || m_nColumns == 0; }

    // False for the empty matrix and when a cell is NaN or undefined.
    bool CheckMatrixValues() const;

    double CalcDetA() const;
    CB2DMatrix GetSubMatrix(unsigned int row, unsigned int column) const;
    CB2DMatrix Transpose() const;
    CB2DMatrix Inverse() const;
    CB2DMatrix Multiply(const CB2DMatrix& other) const;
    CB2DMatrix operator*(const CB2DMatrix& other) const { return Multiply(other); }

    QString DebugMatrix() const;

private:
    int Index(unsigned int row, unsigned int column) const;

    unsigned int m_nRows;
    unsigned int m_nColumns;
    QVector<double> m_aCells;
};
