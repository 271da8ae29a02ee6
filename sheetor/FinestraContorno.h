// How an outline stands in model space once CAD's own commands have turned,
// scaled or mirrored its reference: the rectangle it covers, and the plan
// view that shows that rectangle upright on its sheet.
#pragma once

struct DatiTavola;

class FinestraContorno {
public:
    explicit FinestraContorno(const DatiTavola& tavola);

    // False for a reference scaled to nothing along either side.
    bool Valida() const;
    // The rectangle's corners in model space, in the block's order (0,0),
    // (w,0), (w,h), (0,h); i from 0 to 3.
    void Angolo(int i, double& x, double& y) const;
    // Whether a model-space point lies in the rectangle (edges included).
    bool Contiene(double x, double y) const;
    // The rectangle's sides in drawing units, as it stands.
    double Larghezza() const;
    double Altezza() const;
    // The direction, in model space, that runs left to right on the sheet:
    // the outline's own when it is not mirrored; a mirrored outline keeps
    // its own up, so that a mirror about a line across the road reads as
    // before and one about a line along it turns the sheet round.
    double Direzione() const;
    // The rectangle's centre seen from the insertion point along that
    // direction and across it: the plan viewport's view centre.
    double CentroX() const;
    double CentroY() const;

private:
    double m_x, m_y, m_cos, m_sin, m_sx, m_sy, m_w, m_h, m_rotazione;
};
