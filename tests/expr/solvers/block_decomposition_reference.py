# Components of the random digraphs of block_decomposition_test.cpp by
# scipy.sparse.csgraph.connected_components(G, directed=True,
# connection="strong"). Run: /usr/bin/python3 block_decomposition_reference.py
# Prints per graph: nodes, mean out-degree x 10, seed, component count and
# the checksum sum over v of (v + 1) * (smallest node of v's component + 1)
# modulo 2^61 - 1.
import numpy as np
from scipy.sparse import csr_matrix
from scipy.sparse.csgraph import connected_components

M64 = (1 << 64) - 1


class Lcg:
    def __init__(self, seed):
        self.x = seed

    def next(self, bound):
        self.x = (self.x * 6364136223846793005 + 1442695040888963407) & M64
        return (self.x >> 33) % bound


def graph(n, degree10, seed):
    r = Lcg(seed)
    rows, cols = [], []
    for i in range(n):
        # out-degree 0 .. 2 * mean, uniformly
        k = r.next(2 * degree10 + 1)
        k = (k + 5) // 10
        for _ in range(k):
            rows.append(i)
            cols.append(r.next(n))
    return csr_matrix((np.ones(len(rows)), (rows, cols)), shape=(n, n))


for n, d, seed in [(12, 15, 1), (50, 15, 2), (300, 10, 3), (1000, 8, 4), (2000, 11, 5), (2000, 20, 6), (2000, 13, 7)]:
    g = graph(n, d, seed)
    count, labels = connected_components(g, directed=True, connection="strong")
    smallest = {}
    for v, l in enumerate(labels):
        smallest.setdefault(l, v)
    checksum = sum((v + 1) * (smallest[labels[v]] + 1) for v in range(n)) % ((1 << 61) - 1)
    print("{%d, %d, %d, %d, %dull}," % (n, d, seed, count, checksum))
