// a start script whose error reaches the host
