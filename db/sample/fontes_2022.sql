/*
 * Funding sources of the sample exercise 2022, as the catalogue of Zodevor
 * (RR) has them for that year: the groups of the national classification,
 * FONTIPO empty, every source detail of kind "P" and bound, "0000" still
 * titled "Recursos Ordinários". Loaded before exercicio.sql. The sample
 * exercise 2021 posts on the same groups and takes this catalogue too
 * (fontes_2021.sql is a link to this file); its generator checks the groups
 * against the court's source list of 2019, which lists them as codes of
 * their own (grenda/VELTA_FONTE_RECURSO_2019.XML).
 */

INSERT INTO FONINDUSO (PK_FONINDUSO, FONINDUSO, DESCRICAO) VALUES (0, '1', 'Recursos do Exercício Corrente');
INSERT INTO FONINDUSO (PK_FONINDUSO, FONINDUSO, DESCRICAO) VALUES (0, '2', 'Recursos de Exercícios Anteriores');
INSERT INTO FONINDUSO (PK_FONINDUSO, FONINDUSO, DESCRICAO) VALUES (0, '9', 'Recursos Condicionados');

INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC, FONTIPO) VALUES (0, '500', 'Recursos não Vinculados de Impostos', NULL);
INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC, FONTIPO) VALUES (0, '540', 'Transferências do FUNDEB - Impostos e Transferências de Impostos', NULL);
INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC, FONTIPO) VALUES (0, '552', 'Transferências de Recursos do FNDE Referentes ao Programa Nacional de Alimentação Escolar (PNAE)', NULL);

INSERT INTO FONCODIGO (PK_FONCODIGO, FONCODIGO, TIPO, FONCODIGODESC, VINCULADO) VALUES (0, '0000', 'P', 'Recursos Ordinários', 'S');
INSERT INTO FONCODIGO (PK_FONCODIGO, FONCODIGO, TIPO, FONCODIGODESC, VINCULADO) VALUES (0, '1001', 'P', 'Identificação das despesas com manutenção e desenvolvimento do ensino', 'S');
INSERT INTO FONCODIGO (PK_FONCODIGO, FONCODIGO, TIPO, FONCODIGODESC, VINCULADO) VALUES (0, '1002', 'P', 'Identificação das despesas com ações e serviços públicos de saúde', 'S');
INSERT INTO FONCODIGO (PK_FONCODIGO, FONCODIGO, TIPO, FONCODIGODESC, VINCULADO) VALUES (0, '1070', 'P', 'Identificação do percentual aplicado no pagamento da remuneração dos profissionais da educação básica em efetivo exercício', 'S');

INSERT INTO FONRO (PK_FONRO, FONRO, DESCRICAO) VALUES (0, 0, 'Recursos do Exercício Corrente ou Recursos de Exercícios Anteriores Comprometidos');

INSERT INTO FONTE_STN (PK_FONTE_STN, FONTE_STN, NOME) VALUES (0, '1.500.0000', 'Recursos não vinculados de Impostos (Exerc.Corrente)');
INSERT INTO FONTE_STN (PK_FONTE_STN, FONTE_STN, NOME) VALUES (0, '1.500.1002', 'Recursos não vinculados de Impostos (Exerc.Corrente)');
INSERT INTO FONTE_STN (PK_FONTE_STN, FONTE_STN, NOME) VALUES (0, '1.540.1070', 'Transferências do FUNDEB - Impostos e Transferências de Impostos (Exerc.Corrente)');
INSERT INTO FONTE_STN (PK_FONTE_STN, FONTE_STN, NOME) VALUES (0, '1.552.0000', 'Transferências de Recursos do FNDE Referentes ao Programa Nacional de Alimentação Escolar (PNAE) (Exerc.Corrente)');
