// Navigation message decoding lives here.
