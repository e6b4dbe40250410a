::relative <- include("inner.nut");
