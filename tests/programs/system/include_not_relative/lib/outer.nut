::relative <- include("inner.nut", false);
